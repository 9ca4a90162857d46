/*
 * Keeps the list of HID paths that match the vendor and product ids, one connected protocol object
 * held by shared_ptr, and a receive thread. Connecting and tearing down run under the recursive
 * m_csConnect, while the separate m_csProtocol guards only the protocol pointer and the connected
 * path. Senders therefore take their own reference to the protocol and never wait on a connect in
 * progress. The listener hears of each connect and teardown. Parameter transfers cut arrays into
 * frames of up to 26 values and maps into frames of up to 14 pairs, and send each frame on a
 * protocol taken afresh.
 */
#include "DeviceManager.h"

#include "DebugTrace.h"
#include "DiagLog.h"
#include "HidRecvThread.h"
#include "ProtocolDev.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

using SOUI::LOG_LEVEL_DEBUG;

// m_dwReplyWaitMs starts at 0, so every send keeps its own reply wait (see ReplyWait).
CDeviceManager::CDeviceManager()
    : m_wVid(kVendorId)
    , m_wPid(kProductId)
    , m_nDeviceCount(0)
    , m_pListener(nullptr)
    , m_dwReplyWaitMs(0)
{
    memset(m_szDevicePaths, 0, sizeof(m_szDevicePaths));
    memset(m_szConnectedPath, 0, sizeof(m_szConnectedPath));
}

// StopRecvThread also withdraws the device-notification registration.
CDeviceManager::~CDeviceManager()
{
    StopRecvThread();
}

void CDeviceManager::SetConnectionListener(IDeviceConnectionListener* listener)
{
    std::lock_guard<std::recursive_mutex> guard(m_csConnect);
    m_pListener = listener;
}

int CDeviceManager::EnumDevices()
{
    std::lock_guard<std::recursive_mutex> guard(m_csConnect);
    memset(m_szDevicePaths, 0, sizeof(m_szDevicePaths));
    // The count is clamped to kMaxPaths because the returned number may be larger than the list
    // holds. Past the clamp, only the first kMaxPaths paths are used.
    int found = CHidBase::EnumDevices(m_szDevicePaths, m_wVid, m_wPid);
    m_nDeviceCount = found > CHidBase::kMaxPaths ? CHidBase::kMaxPaths : found;
    return m_nDeviceCount;
}

int CDeviceManager::GetDeviceCount() const
{
    std::lock_guard<std::recursive_mutex> guard(m_csConnect);
    return m_nDeviceCount;
}

std::wstring CDeviceManager::GetDevicePath(int index) const
{
    std::lock_guard<std::recursive_mutex> guard(m_csConnect);
    // An index outside 0..count-1 gives an empty string.
    return index >= 0 && index < m_nDeviceCount ? std::wstring(m_szDevicePaths[index]) : std::wstring();
}


BOOL CDeviceManager::ConnectDevice(int nIndex)
{
    std::lock_guard<std::recursive_mutex> guard(m_csConnect);
    if (nIndex < 0 || nIndex >= m_nDeviceCount) {
        DebugTrace("ERROR - CDeviceManager::ConnectDevice invalid parameter.\n");
        return FALSE;
    }
    wchar_t path[CHidBase::kPathChars];
    // The path is copied before the call because ConnectDevice(path) may reach EnumDevices on this
    // same thread, which the recursive lock allows. That call rewrites m_szDevicePaths.
    memcpy(path, m_szDevicePaths[nIndex], sizeof(path));
    return ConnectDevice(path);
}

EConnectFirstResult CDeviceManager::ConnectFirstIfNone()
{
    // Checking, enumerating and connecting happen under one lock, so no other thread can connect
    // in between. Only the first path found is tried.
    std::lock_guard<std::recursive_mutex> guard(m_csConnect);
    if (GetProtocol()) return EConnectFirstResult::AlreadyConnected;
    if (EnumDevices() == 0) return EConnectFirstResult::NoDevice;
    wchar_t path[CHidBase::kPathChars];
    memcpy(path, m_szDevicePaths[0], sizeof(path));
    return ConnectDevice(path) ? EConnectFirstResult::Connected : EConnectFirstResult::ConnectFailed;
}

BOOL CDeviceManager::ConnectDevice(const wchar_t* path)
{
    std::lock_guard<std::recursive_mutex> guard(m_csConnect);
    // Any earlier link is taken down first, so the listener hears a disconnect before the new
    // connect.
    if (GetProtocol()) TearDownLocked();

    std::shared_ptr<CProtocol> protocol = std::make_shared<CProtocolDev>();
    protocol->m_pOwner = this;
    {
        std::lock_guard<std::mutex> guard(m_csProtocol);
        // The object is published before Init and OnConnectDevice. A DropConnection made from
        // inside them then finds it as the connected one and can take it down.
        m_pProtocol = protocol;
    }
    if (!protocol->Init(m_wVid, m_wPid, path)) {
        DIAG_LOGT(LOG_LEVEL_DEBUG, "ERROR - CDeviceManager::ConnectDevice Init false\n");
    } else if (!protocol->OnConnectDevice()) {
        DIAG_LOGT(LOG_LEVEL_DEBUG, "ERROR - OnConnectDevice failed.\n");
        // A receive thread that can no longer serve is dropped and replaced, so the next attach
        // does not depend on it.
        if (m_pRecvThread && !m_pRecvThread->CanServe()) {
            // Stuck in an earlier loop, or not restarted: the next attach gets a thread of its own.
            m_pRecvThread.reset();
            StartRecvThread();
        }
    } else {
        {
            std::lock_guard<std::mutex> guard(m_csProtocol);
            // Truncated to kPathChars - 1 characters and always terminated.
            wcsncpy(m_szConnectedPath, path, CHidBase::kPathChars - 1);
            m_szConnectedPath[CHidBase::kPathChars - 1] = 0;
        }
        NotifyConnect();
        // A send of the listener's whose write the driver abandoned has taken the new link down
        // inside the call (DropConnection, its OnDisconnectDevice included): report that.
        return GetProtocol() == protocol;
    }
    // Both failure paths end here. The published object is taken down, and the listener gets
    // OnDisconnectDevice even though no connect was reported.
    TearDownLocked();
    return FALSE;
}

void CDeviceManager::DisconnectDevice()
{
    std::lock_guard<std::recursive_mutex> guard(m_csConnect);
    if (GetProtocol()) TearDownLocked();
}

// Acts only when the caller's protocol is still the connected one. A stale object from an earlier
// link changes nothing.
void CDeviceManager::DropConnection(const CProtocol* protocol)
{
    std::lock_guard<std::recursive_mutex> guard(m_csConnect);
    std::shared_ptr<CProtocol> connected = GetProtocol();
    if (!connected || connected.get() != protocol) return; // taken down already, or replaced
    DIAG_LOGT(SOUI::LOG_LEVEL_ERROR, "The device can no longer be written: the link goes down");
    TearDownLocked();
}

// The caller must hold m_csConnect and must have seen a protocol connected, since protocol is
// dereferenced without a check. The pointer is swapped out under m_csProtocol, but
// OnDisconnectDevice and the notification run outside that mutex.
void CDeviceManager::TearDownLocked()
{
    std::shared_ptr<CProtocol> protocol;
    {
        std::lock_guard<std::mutex> guard(m_csProtocol);
        protocol.swap(m_pProtocol); // no new sender takes the object from here on
    }
    protocol->OnDisconnectDevice();
    protocol.reset(); // deleted now, or when the last sender that holds it lets go
    NotifyDisconnect();
}

// Called with m_csConnect held, so a listener that calls back into this object on the same thread
// re-enters the recursive lock.
void CDeviceManager::NotifyConnect()
{
    if (m_pListener) m_pListener->OnConnectDevice();
}

void CDeviceManager::NotifyDisconnect()
{
    if (m_pListener) m_pListener->OnDisconnectDevice();
}

BOOL CDeviceManager::IsDeviceConnected() const
{
    return GetProtocol() != nullptr;
}

std::wstring CDeviceManager::GetConnectedDevicePath() const
{
    std::lock_guard<std::mutex> guard(m_csProtocol);
    // Empty while no protocol is connected, whatever the buffer still holds.
    return m_pProtocol ? std::wstring(m_szConnectedPath) : std::wstring();
}

std::shared_ptr<CProtocol> CDeviceManager::GetProtocol() const
{
    std::lock_guard<std::mutex> guard(m_csProtocol);
    return m_pProtocol;
}

void CDeviceManager::SetConnected(const BOOL& connected)
{
    // Does nothing when no device is connected.
    if (std::shared_ptr<CProtocol> protocol = GetProtocol()) protocol->SetConnected(connected);
}

BOOL CDeviceManager::StartRecvThread()
{
    std::lock_guard<std::recursive_mutex> guard(m_csConnect);
    // Returns 0 when a thread already exists, and also when Start fails, in which case the failed
    // thread is dropped.
    if (m_pRecvThread) return 0;
    m_pRecvThread = std::make_shared<CHidRecvThread>();
    if (m_pRecvThread->Start()) return 1;
    m_pRecvThread.reset();
    return 0;
}

void CDeviceManager::StopRecvThread()
{
    // The registration is withdrawn before the lock is taken.
    RegisterHidNotification(nullptr);
    std::lock_guard<std::recursive_mutex> guard(m_csConnect);
    if (m_pRecvThread) {
        m_pRecvThread->Stop(); // a thread that has not ended keeps the object until it does
        m_pRecvThread.reset();
    }
}

CHidRecvThread* CDeviceManager::GetRecvThread() const
{
    return m_pRecvThread.get();
}

BOOL CDeviceManager::RegisterDeviceNotify(HWND hWnd)
{
    return RegisterHidNotification(hWnd);
}

// A nonzero m_dwReplyWaitMs overrides every caller's own wait. For example, with 0 a call asking
// for kReplyTimeoutMs waits kReplyTimeoutMs; with 5000 it waits 5000.
DWORD CDeviceManager::ReplyWait(DWORD ownWaitMs) const
{
    const DWORD lengthened = m_dwReplyWaitMs;
    return lengthened ? lengthened : ownWaitMs;
}

BOOL CDeviceManager::SendAndReceive(const BYTE* request, BYTE* reply)
{
    // The local shared_ptr keeps the object alive through the call even if a teardown swaps it out
    // meanwhile. When no device is connected the result is 0.
    std::shared_ptr<CProtocol> protocol = GetProtocol();
    return protocol ? protocol->SendAndReceive(request, reply, 1, ReplyWait(kReplyTimeoutMs)) : 0;
}

BOOL CDeviceManager::SendAndReceive(const BYTE* frame, int frameLength, BYTE* reply, std::function<void()> callback)
{
    std::shared_ptr<CProtocol> protocol = GetProtocol();
    if (!protocol) return 0;
    return protocol->SendAndReceive(frame, frameLength, reply, std::move(callback),
                                    ReplyWait(CProtocol::kChunkReplyWaitMs));
}

BOOL CDeviceManager::SendNotReceive(BYTE* frame)
{
    std::shared_ptr<CProtocol> protocol = GetProtocol();
    return protocol ? protocol->SendNotReceive(frame) : 0;
}

int CDeviceManager::DoCommand(int arg1, int arg2, int arg3)
{
    std::shared_ptr<CProtocol> protocol = GetProtocol();
    return protocol ? protocol->DoCommand(arg1, arg2, arg3) : 0;
}

int CDeviceManager::DoQuery(int /*arg*/)
{
    // Always 0; nothing is sent.
    return 0;
}

BOOL CDeviceManager::IsBusy() const
{
    std::shared_ptr<CProtocol> protocol = GetProtocol();
    return protocol ? protocol->IsBusy() : 0;
}

DWORD CDeviceManager::GetLastSendTick() const
{
    std::shared_ptr<CProtocol> protocol = GetProtocol();
    return protocol ? protocol->GetLastSendTick() : 0;
}

// --- Parameter transfers ------------------------------------------------------------------

namespace {

// At full size the length field becomes 63: 2 * 26 + 11 for an array frame and 4 * 14 + 7 for a
// pair frame.
constexpr size_t kValuesPerFrame = 26;
constexpr size_t kPairsPerFrame = 14;
constexpr size_t kMaxArrayValues = 0xFFFF;

void StartFrame(BYTE* frame)
{
    // Zeroes the whole report, so unused value slots and byte 3 go out as 0.
    memset(frame, 0, PACK_REPORT_SIZE);
    frame[0] = PACK_HEAD;
}

void CloseFrame(BYTE* frame, BYTE cmd, size_t length)
{
    // Writes wLength little-endian into bytes 1 and 2, and the command into byte 4.
    PackPutLe16(frame + 1, static_cast<uint16_t>(length));
    frame[4] = cmd;
}

// A reply frame of the request's command whose wLength has room for what is read from it.
bool ReplyFrameHolds(const BYTE* reply, BYTE cmd, size_t bytesRead)
{
    // For example, a 26-value array reply reads 9 + 52 = 61 bytes, so its wLength must be at least
    // 63 and at most PACK_REPORT_SIZE.
    const size_t length = PackDataLength(reply);
    return reply[0] == PACK_HEAD && reply[4] == cmd && length >= bytesRead + 2 && length <= PACK_REPORT_SIZE;
}

// An array reply carrying exactly count values from byte 9.
bool ArrayReplyHolds(const BYTE* reply, BYTE cmd, size_t count)
{
    return PackGetLe16(reply + 7) == count && ReplyFrameHolds(reply, cmd, 9 + 2 * count);
}

void AppendValues(const BYTE* reply, size_t count, std::vector<WORD>& out)
{
    // Values are little-endian 16-bit numbers, starting at byte 9.
    for (size_t i = 0; i < count; ++i) out.push_back(PackGetLe16(reply + 9 + 2 * i));
}

void StorePairs(const BYTE* reply, size_t count, std::map<WORD, WORD>& out)
{
    // Pair k has its key at byte 5 + 4k and its value at byte 7 + 4k. A key already in out is
    // overwritten.
    for (size_t k = 0; k < count; ++k) out[PackGetLe16(reply + 5 + 4 * k)] = PackGetLe16(reply + 7 + 4 * k);
}

} // namespace

BOOL CDeviceManager::SendParameterFrame(BYTE* frame, BYTE* reply, ESend kind)
{
    std::shared_ptr<CProtocol> protocol = GetProtocol(); // afresh for every frame
    if (!protocol) return FALSE;
    // An unacknowledged frame is sent without the check field. An acknowledged one gets
    // SetCRCPackData and then waits for a reply.
    if (kind == ESend::Unacknowledged) return protocol->SendNotReceive(frame);
    CProtocol::SetCRCPackData(frame);
    return protocol->SendAndReceive(frame, reply, 1, ReplyWait(kReplyTimeoutMs));
}

int CDeviceManager::WriteArrayFrames(WORD startId, const std::vector<WORD>& values, ESend kind,
                                     std::vector<WORD>* readBack)
{
    // More than 0xFFFF values are refused before anything is sent. An empty vector sends nothing
    // and returns 1.
    if (values.size() > kMaxArrayValues) return 0;
    BYTE frame[PACK_REPORT_SIZE];
    BYTE reply[PACK_REPORT_SIZE];
    for (size_t first = 0; first < values.size(); first += kValuesPerFrame) {
        const size_t count = std::min(kValuesPerFrame, values.size() - first);
        StartFrame(frame);
        // For example, 60 values go out as frames of 26, 26 and 8 values at startId, startId + 26
        // and startId + 52, with the id truncated to 16 bits. A failed frame returns 0 at once,
        // and the frames before it stay written.
        PackPutLe16(frame + 5, static_cast<uint16_t>(startId + first));
        PackPutLe16(frame + 7, static_cast<uint16_t>(count));
        for (size_t i = 0; i < count; ++i) PackPutLe16(frame + 9 + 2 * i, values[first + i]);
        CloseFrame(frame, CMD_WRITE_ARRAY, 2 * count + 11);
        if (!SendParameterFrame(frame, reply, kind)) return 0;
        if (readBack) {
            // Read-back accepts only a reply echoing exactly this frame's count, and appends the
            // values in frame order.
            if (!ArrayReplyHolds(reply, CMD_WRITE_ARRAY, count)) return 0;
            AppendValues(reply, count, *readBack);
        }
    }
    return 1;
}

int CDeviceManager::WriteArray(WORD startId, const std::vector<WORD>& values)
{
    return WriteArrayFrames(startId, values, ESend::Acknowledged, nullptr);
}

int CDeviceManager::WriteArrayNotReceive(WORD startId, const std::vector<WORD>& values)
{
    return WriteArrayFrames(startId, values, ESend::Unacknowledged, nullptr);
}

int CDeviceManager::WriteArrayReadBack(WORD startId, const std::vector<WORD>& values, std::vector<WORD>& readBack)
{
    return WriteArrayFrames(startId, values, ESend::Acknowledged, &readBack);
}

int CDeviceManager::ReadArray(WORD startId, WORD count, std::vector<WORD>& values)
{
    BYTE frame[PACK_REPORT_SIZE];
    BYTE reply[PACK_REPORT_SIZE];
    WORD id = startId;
    // With count 0 nothing is sent and 1 is returned. The id advances by each frame's count and
    // wraps at 16 bits.
    for (size_t first = 0; first < count; first += kValuesPerFrame) {
        const size_t asked = std::min<size_t>(kValuesPerFrame, count - first);
        StartFrame(frame);
        PackPutLe16(frame + 5, id);
        PackPutLe16(frame + 7, static_cast<uint16_t>(asked));
        CloseFrame(frame, CMD_READ_ARRAY, 11);
        if (!SendParameterFrame(frame, reply, ESend::Acknowledged)) return 0;
        // Fewer (or more) values than asked would shift every later value onto the wrong id.
        if (!ArrayReplyHolds(reply, CMD_READ_ARRAY, asked)) return 0;
        AppendValues(reply, asked, values);
        id = static_cast<WORD>(id + asked);
    }
    return 1;
}

int CDeviceManager::WritePairFrames(const std::map<WORD, WORD>& pairs, ESend kind, std::map<WORD, WORD>* readBack)
{
    // Sent from a copy: the replies may add keys to the map they are stored in.
    const std::vector<std::pair<WORD, WORD>> snapshot(pairs.begin(), pairs.end());
    BYTE frame[PACK_REPORT_SIZE];
    BYTE reply[PACK_REPORT_SIZE];
    for (size_t first = 0; first < snapshot.size(); first += kPairsPerFrame) {
        const size_t count = std::min(kPairsPerFrame, snapshot.size() - first);
        StartFrame(frame);
        for (size_t k = 0; k < count; ++k) {
            PackPutLe16(frame + 5 + 4 * k, snapshot[first + k].first);
            PackPutLe16(frame + 7 + 4 * k, snapshot[first + k].second);
        }
        CloseFrame(frame, CMD_WRITE_PAIRS, 4 * count + 7);
        if (!SendParameterFrame(frame, reply, kind)) return 0;
        if (readBack) {
            // The reply must hold count pairs from byte 5, which is 5 + 4 * count bytes read.
            if (!ReplyFrameHolds(reply, CMD_WRITE_PAIRS, 5 + 4 * count)) return 0;
            StorePairs(reply, count, *readBack);
        }
    }
    return 1;
}

int CDeviceManager::WritePairs(const std::map<WORD, WORD>& pairs)
{
    return WritePairFrames(pairs, ESend::Acknowledged, nullptr);
}

int CDeviceManager::WritePairsNotReceive(const std::map<WORD, WORD>& pairs)
{
    return WritePairFrames(pairs, ESend::Unacknowledged, nullptr);
}

int CDeviceManager::WritePairsReadBack(std::map<WORD, WORD>& pairs)
{
    // The same map serves as source and read-back target, which is why WritePairFrames sends from
    // a snapshot.
    return WritePairFrames(pairs, ESend::Acknowledged, &pairs);
}

int CDeviceManager::ReadPairs(const std::vector<WORD>& keys, std::map<WORD, WORD>& pairs)
{
    BYTE frame[PACK_REPORT_SIZE];
    BYTE reply[PACK_REPORT_SIZE];
    for (size_t first = 0; first < keys.size(); first += kPairsPerFrame) {
        const size_t count = std::min(kPairsPerFrame, keys.size() - first);
        StartFrame(frame);
        // The request carries keys only, two bytes each from byte 5. The reply carries key and
        // value pairs, four bytes each.
        for (size_t k = 0; k < count; ++k) PackPutLe16(frame + 5 + 2 * k, keys[first + k]);
        CloseFrame(frame, CMD_READ_PAIRS, 2 * count + 7);
        if (!SendParameterFrame(frame, reply, ESend::Acknowledged)) return 0;
        if (!ReplyFrameHolds(reply, CMD_READ_PAIRS, 5 + 4 * count)) return 0;
        StorePairs(reply, count, pairs);
    }
    return 1;
}
