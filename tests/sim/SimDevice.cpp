/*
 * Simulates a HID device as a named pipe served by one worker thread: the host's writes arrive as
 * output reports, and input reports go back as pipe writes. Test-thread calls either set fields
 * under m_lock or queue work through Impl::Run, which wakes the thread through its completion
 * port; pipe completions and timed actions run only on that thread. Plugging registers a fresh
 * pipe path with CSimRegistry and keeps idle instances listening. Each report received is
 * recorded, then answered by the handler or the first matching table prefix, through a timeline of
 * due actions. Unplugging removes the entry and disconnects every instance.
 */
#include "SimDevice.h"
#include "SimRegistry.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <future>
#include <list>
#include <map>
#include <mutex>
#include <thread>

// Copies at most the size of SimData. Missing bytes stay zero and extra bytes are dropped; for
// example, three bytes set the first three and leave the rest zero.
SimData SimBytes(std::initializer_list<uint8_t> bytes)
{
    SimData data{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), data.size()), data.begin());
    return data;
}

SimData SimBytes(const uint8_t* bytes, size_t count)
{
    SimData data{};
    // A null pointer yields an all-zero report.
    if (bytes) std::copy_n(bytes, std::min(count, data.size()), data.begin());
    return data;
}

namespace {

using Clock = std::chrono::steady_clock;
// Marks a wake-up posted by Run, as opposed to pipe I/O, which is associated with key 0.
constexpr ULONG_PTR kWakeKey = 1;
constexpr int kListeners = 6; // idle instances ready, so quick successive opens never find the pipe busy
// Caps the writes a reader may have outstanding in Deliver, and sizes each instance's out buffer
// to that many reports.
constexpr DWORD kBufferedReports = 32;
constexpr long long kPollBeforeDueUs = 2000; // timed actions: polled for, not waited for, this close to due

// Numbered per process, so each plug gets a path that no earlier plug used, even with the same
// ids.
std::atomic<unsigned> g_pathSerial{0};

std::wstring NewPath(WORD vid, WORD pid)
{
    wchar_t path[200];
    // The ids are written as four hex digits each, followed by the process id and the serial; for
    // example, vendor 0x1234 gives vid_1234.
    swprintf(path, 200, L"\\\\.\\pipe\\hid#vid_%04x&pid_%04x#varnhold-sim-%lu-%u#{4d1e55b2-f16f-11cf-88cb-001111000030}",
             vid, pid, GetCurrentProcessId(), ++g_pathSerial);
    return path;
}

} // namespace

class CSimDevice::Impl
{
public:
    Impl(CSimDevice& owner, const Config& config) : m_owner(owner), m_config(config)
    {
        // Concurrency of one: only the device's thread dequeues from this port.
        m_port = CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 1);
        std::promise<void> started;
        auto ready = started.get_future();
        m_thread = std::thread([this, &started] {
            m_threadId = GetCurrentThreadId();
            // Set before Loop runs and before the constructor stops waiting, so Run already knows
            // which thread is the device's.
            started.set_value();
            Loop();
        });
        ready.wait();
    }

    ~Impl()
    {
        {
            std::lock_guard<std::mutex> guard(m_lock); // what the hook refers to may be gone already
            m_presenceHook = nullptr;
            m_handler = nullptr;
        }
        // Waited on, so every instance has been killed before the stop flag is queued behind it.
        Run([this] { DoUnplug(); }, true);
        // Not waited on: the join below waits for Loop, which keeps draining pending I/O for up to
        // three seconds after this.
        Run([this] { m_stopping = true; }, false);
        m_thread.join();
        CloseHandle(m_port);
    }

    // Runs f on the device's thread: at once when called there, else queued; waits when asked.
    void Run(std::function<void()> f, bool wait)
    {
        // On the device's thread, queuing and then waiting would deadlock, since only this thread
        // runs queued commands.
        if (GetCurrentThreadId() == m_threadId) {
            f();
            return;
        }
        // Shared: the waiter may return, and end its frame, while set_value is still running.
        auto done = std::make_shared<std::promise<void>>();
        auto finished = done->get_future();
        {
            std::lock_guard<std::mutex> guard(m_lock);
            if (wait)
                m_commands.push_back([f, done] { f(); done->set_value(); });
            else
                m_commands.push_back(std::move(f));
        }
        // Wakes GetQueuedCompletionStatus with the wake key, so Loop runs RunCommands.
        PostQueuedCompletionStatus(m_port, 0, kWakeKey, nullptr);
        if (wait) finished.wait();
    }

    // --- state shared with the test thread (under m_lock) ---
    mutable std::mutex m_lock;
    // Notified after each received report is recorded; WaitForReceived waits on it.
    mutable std::condition_variable m_receivedCv;
    std::vector<SimReport> m_received;
    // Counts every report ever received. Unlike m_received, it is not reset by ClearReceived, so
    // UnplugAtReport can count from it.
    size_t m_receivedTotal = 0;
    // Zero means off; otherwise it is the total at which OnReport unplugs.
    size_t m_unplugAt = 0;
    // Only reports that reached at least one reader are counted.
    size_t m_inputSent = 0;
    Handler m_handler;
    // Prefix of the report data and its answer; the first matching entry wins.
    std::vector<std::pair<std::vector<uint8_t>, SimAnswer>> m_table;
    bool m_silent = false;
    bool m_paced = false;
    // While set, IssueRead starts no new reads, so host writes back up in the pipe.
    bool m_stalled = false;
    bool m_holdAnswers = false;
    std::vector<SimData> m_heldAnswers;
    PresenceHook m_presenceHook;
    std::wstring m_path; // written on the device's thread under m_lock
    bool m_present = false;
    // Handed to the registry entry of each plug and told to forget on each unplug.
    const std::shared_ptr<CSimDriverFaults> m_driver = std::make_shared<CSimDriverFaults>();

    // --- the device's thread ---
    void DoPlug()
    {
        // Plugging again while already listening does nothing.
        if (m_listening) return;
        std::wstring path = NewPath(m_config.vendorId, m_config.productId);
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_path = path;
        }
        // Set before EnsureListeners, which creates instances only while listening.
        m_listening = true;
        EnsureListeners();
        SimInterface entry;
        entry.path = path;
        entry.vendorId = m_config.vendorId;
        entry.productId = m_config.productId;
        entry.inputReportLength = m_config.inputReportLength;
        entry.outputReportLength = m_config.outputReportLength;
        entry.failPreparsedData = m_config.failPreparsedData;
        entry.failCaps = m_config.failCaps;
        entry.driver = m_driver;
        // Added only after the instances exist, so a client that finds the entry can open the
        // pipe.
        CSimRegistry::Add(entry);
        {
            std::lock_guard<std::mutex> guard(m_lock); // present once it can be found and opened
            m_present = true;
        }
        // Called on the device's thread with no lock held.
        NotifyPresence(true, path);
    }

    void DoUnplug()
    {
        std::wstring path;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            // Unplugging an absent device does nothing.
            if (!m_present) return;
            path = m_path;
        }
        // Cleared first, so that connections completing from now on do not create new listeners
        // through EnsureListeners.
        m_listening = false;
        CSimRegistry::Remove(path);
        m_driver->Forget();
        // Kill disconnects each client; Sweep frees the instances later, once their pending I/O
        // has completed.
        for (auto& instance : m_instances) Kill(*instance);
        {
            std::lock_guard<std::mutex> guard(m_lock); // absent once every handle is disconnected
            m_present = false;
            m_path.clear();
        }
        NotifyPresence(false, path);
    }

    void Schedule(DWORD delayMs, bool isSend, std::function<void()> action, Clock::time_point notBefore = {})
    {
        // Due is the later of now plus the delay and notBefore. The sequence number breaks ties,
        // so actions with equal due times run in the order they were scheduled.
        Clock::time_point due = std::max(Clock::now() + std::chrono::milliseconds(delayMs), notBefore);
        m_timeline.emplace(std::make_pair(due, ++m_sequence), TimedAction{isSend, std::move(action)});
    }

    void SendInput(const SimData& data)
    {
        // The system may report a connection later than the client sees it: ask the pipes. Asking
        // costs a call per idle instance, so it is left out while a reader that has taken reports
        // before is there, and done when the report reached no one.
        bool asked = !HasEstablishedReader() && FindNewConnections();
        bool delivered = Deliver(data);
        // A second pass happens only when the first did not already look for connections.
        if (!delivered && !asked && FindNewConnections()) delivered = Deliver(data);
        // Recorded even when nothing was delivered, since NextDue spaces paced sends from it.
        m_lastSend = Clock::now();
        if (delivered) {
            std::lock_guard<std::mutex> guard(m_lock);
            ++m_inputSent;
        }
    }

private:
    enum class OpKind { Connect, Read, Write };
    struct Instance;
    // Every overlapped call passes the ov of an IoOp, so Loop recovers the IoOp with
    // CONTAINING_RECORD and dispatches on kind.
    struct IoOp
    {
        OVERLAPPED ov;
        OpKind kind;
        Instance* instance;
    };
    struct Instance
    {
        HANDLE pipe = INVALID_HANDLE_VALUE;
        IoOp connectOp{{}, OpKind::Connect, nullptr};
        IoOp readOp{{}, OpKind::Read, nullptr};
        // A longer host write completes with ERROR_MORE_DATA and is handled as a report cut to
        // this size.
        uint8_t readBuf[512];
        // Overlapped operations issued and not yet completed. A dead instance is freed only at
        // zero, since the system may still write into its OVERLAPPED records.
        int pending = 0;
        bool listening = false;
        bool connected = false;
        // Set once the client has written on this handle; from then on, IsReader excludes it, so
        // input reports go only to handles that have not written.
        bool sentData = false;
        int writesOutstanding = 0;
        size_t reportsTaken = 0; // input reports written to it and completed
        bool readBusy = false;
        bool dead = false;
        // Serial used to find the instance again from a timed action, which cannot keep a pointer
        // because Sweep may free the instance first.
        unsigned id = 0;
    };
    struct WriteOp
    {
        IoOp io{{}, OpKind::Write, nullptr};
        // Byte 0 stays zero as the report id; the data goes from byte 1.
        uint8_t buffer[512] = {};
    };
    struct TimedAction
    {
        bool isSend;
        std::function<void()> action;
    };

    bool IsReader(const Instance& in) const { return !in.dead && in.connected && !in.sentData; }

    bool HasEstablishedReader() const
    {
        for (auto& instance : m_instances)
            if (IsReader(*instance) && instance->reportsTaken > 0) return true;
        return false;
    }

    // Marks the idle instances that a client has opened; true when there was one.
    bool FindNewConnections()
    {
        bool found = false;
        for (auto& instance : m_instances) {
            Instance& in = *instance;
            // PeekNamedPipe succeeds only once a client is connected, so this catches a connection
            // whose completion has not been dequeued yet.
            if (in.listening && !in.dead && PeekNamedPipe(in.pipe, nullptr, 0, nullptr, nullptr, nullptr)) {
                OnConnected(in);
                found = true;
            }
        }
        return found;
    }

    // Writes the input report to every reader; true when one took it.
    bool Deliver(const SimData& data)
    {
        // At least one byte, for the report id. For example, length 65 writes a 65-byte message
        // with id 0 and up to 64 data bytes.
        size_t length = std::max<size_t>(1, m_config.inputReportLength);
        bool delivered = false;
        for (auto& instance : m_instances) {
            Instance& in = *instance;
            // A reader whose buffer is full misses the report, as a full HID input buffer would.
            if (!IsReader(in) || in.writesOutstanding >= static_cast<int>(kBufferedReports)) continue;
            // Each write has its own record: the system may report a completion long after the write.
            auto* op = new WriteOp;
            op->io.instance = &in;
            memcpy(op->buffer + 1, data.data(), std::min(data.size(), length - 1));
            // On an immediate failure no completion will come, so the record is freed here and the
            // instance killed.
            if (WriteFile(in.pipe, op->buffer, static_cast<DWORD>(length), nullptr, &op->io.ov) ||
                GetLastError() == ERROR_IO_PENDING) {
                // Counted on immediate success too, because the port still receives a completion
                // for it.
                ++in.pending;
                ++in.writesOutstanding;
                delivered = true;
            } else {
                delete op;
                Kill(in);
            }
        }
        return delivered;
    }

    void NotifyPresence(bool present, const std::wstring& path)
    {
        PresenceHook hook;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            hook = m_presenceHook;
        }
        // The hook runs without the lock, so it may call back into the device.
        if (hook) hook(present, path);
    }

    void EnsureListeners()
    {
        if (!m_listening) return;
        int idle = 0;
        for (auto& instance : m_instances)
            if (instance->listening && !instance->dead) ++idle;
        std::wstring path;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            path = m_path;
        }
        // Tops up to kListeners idle instances; for example, with four idle, two more are created.
        for (; idle < kListeners; ++idle) {
            auto instance = std::make_unique<Instance>();
            Instance& in = *instance;
            in.connectOp.instance = in.readOp.instance = &in;
            in.id = ++m_instanceSerial;
            DWORD outBuffer = kBufferedReports * std::max<DWORD>(1, m_config.inputReportLength);
            DWORD inBuffer = std::max<DWORD>(1, m_config.outputReportLength); // one report: host writes wait for us
            in.pipe = CreateNamedPipeW(path.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED,
                                       PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT, PIPE_UNLIMITED_INSTANCES,
                                       outBuffer, inBuffer, 0, nullptr);
            // Stops on failure; the next connection or plug tries again.
            if (in.pipe == INVALID_HANDLE_VALUE) return;
            CreateIoCompletionPort(in.pipe, m_port, 0, 0);
            in.listening = true;
            // Stored before connecting, so Kill or OnConnected below act on an instance that Sweep
            // can later find.
            m_instances.push_back(std::move(instance));
            // ERROR_PIPE_CONNECTED means a client opened the pipe between its creation and this
            // call, and no completion is queued then.
            if (!ConnectNamedPipe(in.pipe, &in.connectOp.ov)) {
                DWORD error = GetLastError();
                if (error == ERROR_IO_PENDING) ++in.pending;
                else if (error == ERROR_PIPE_CONNECTED) OnConnected(in);
                else Kill(in);
            } else {
                ++in.pending;
            }
        }
    }

    void OnConnected(Instance& in)
    {
        in.listening = false;
        in.connected = true;
        IssueRead(in);
        // The connected instance no longer counts as idle, so a replacement listener is created.
        EnsureListeners();
    }

    void IssueRead(Instance& in)
    {
        // At most one read per instance; while stalled, reads are not reissued.
        if (in.dead || in.readBusy || Stalled()) return;
        // Cleared before reuse, since the OVERLAPPED of the previous read is reused here.
        in.readOp.ov = OVERLAPPED();
        if (ReadFile(in.pipe, in.readBuf, sizeof(in.readBuf), nullptr, &in.readOp.ov) ||
            GetLastError() == ERROR_IO_PENDING) {
            ++in.pending;
            in.readBusy = true;
        } else {
            Kill(in);
        }
    }

public:
    void ResumeReads()
    {
        // IssueRead skips instances that are dead or already reading, so calling this twice starts
        // no extra reads.
        for (auto& instance : m_instances)
            if (instance->connected) IssueRead(*instance);
    }

private:
    bool Stalled() const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_stalled;
    }

    void Kill(Instance& in)
    {
        // Repeated calls do nothing after the first.
        if (in.dead) return;
        in.dead = true;
        in.listening = false;
        // Cancelled operations still complete through the port, so pending falls to zero and Sweep
        // can close the handle.
        CancelIoEx(in.pipe, nullptr);
        DisconnectNamedPipe(in.pipe);
    }

    void Sweep()
    {
        for (auto it = m_instances.begin(); it != m_instances.end();) {
            if ((*it)->dead && (*it)->pending == 0) {
                CloseHandle((*it)->pipe);
                it = m_instances.erase(it);
            } else {
                ++it;
            }
        }
    }

    void OnCompletion(IoOp& op, BOOL ok, DWORD bytes, DWORD error)
    {
        Instance& in = *op.instance;
        // Decremented for every kind of completion, even on a dead instance, which is what lets
        // Sweep free it.
        --in.pending;
        switch (op.kind) {
        case OpKind::Connect:
            // A late completion is ignored when the connection was already found by
            // FindNewConnections or the instance was killed.
            if (in.dead || in.connected) break;
            if (ok || error == ERROR_PIPE_CONNECTED) OnConnected(in);
            else Kill(in);
            break;
        case OpKind::Write:
            --in.writesOutstanding;
            // The completion is the last use of the record, so it is freed here.
            delete CONTAINING_RECORD(&op, WriteOp, io);
            if (!ok) Kill(in);
            else ++in.reportsTaken;
            break;
        case OpKind::Read:
            in.readBusy = false;
            if (in.dead) break;
            if (!ok && error != ERROR_MORE_DATA) {
                Kill(in); // the client closed its handle
                break;
            }
            in.sentData = true;
            OnReport(in.readBuf, bytes);
            // OnReport may have unplugged, killing this instance.
            if (in.dead) break;
            // Paced reads are reissued by a timed action at least 1 ms later, and found by id
            // because the instance may be swept in between.
            if (Paced()) {
                unsigned id = in.id;
                Schedule(1, false, [this, id] {
                    for (auto& instance : m_instances)
                        if (instance->id == id) IssueRead(*instance);
                });
            } else {
                IssueRead(in);
            }
            break;
        }
    }

    bool Paced() const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_paced;
    }

    void OnReport(const uint8_t* bytes, DWORD length)
    {
        SimReport report;
        report.length = length;
        // The first byte is the report id and the rest is data; for example, bytes 00 AA BB give
        // id 0 and data AA BB followed by zeros.
        report.reportId = length ? bytes[0] : 0;
        if (length > 1) memcpy(report.data.data(), bytes + 1, std::min<size_t>(length - 1, report.data.size()));

        Handler handler;
        std::vector<SimAnswer> answers;
        bool unplug = false;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_received.push_back(report);
            ++m_receivedTotal;
            unplug = m_unplugAt && m_receivedTotal >= m_unplugAt;
            // Reset, so the unplug happens only once per request.
            if (unplug) m_unplugAt = 0;
            // The report that triggers the unplug gets no answer, and a handler takes precedence
            // over the table.
            if (!unplug && !m_silent) {
                if (m_handler) {
                    handler = m_handler;
                } else {
                    for (const auto& entry : m_table) {
                        const auto& prefix = entry.first;
                        // Prefixes are compared against the data after the report id.
                        if (prefix.size() <= report.data.size() &&
                            std::equal(prefix.begin(), prefix.end(), report.data.begin())) {
                            answers.push_back(entry.second);
                            break;
                        }
                    }
                }
            }
        }
        // Notified after the lock is released.
        m_receivedCv.notify_all();
        if (unplug) {
            DoUnplug();
            return;
        }
        // Called without the lock, so the handler may call back into the owner.
        if (handler) answers = handler(m_owner, report.data);
        {
            std::lock_guard<std::mutex> guard(m_lock);
            if (m_holdAnswers) {
                // Held answers keep only their data; their delay and notBefore are dropped.
                for (const SimAnswer& answer : answers) m_heldAnswers.push_back(answer.data);
                return;
            }
        }
        for (const SimAnswer& answer : answers) {
            SimData data = answer.data;
            Schedule(answer.delayMs, true, [this, data] { SendInput(data); }, answer.notBefore);
        }
    }

    void RunCommands()
    {
        std::deque<std::function<void()>> commands;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            // Swapped out, so commands run without the lock; a command that calls Run again runs
            // at once on this thread.
            commands.swap(m_commands);
        }
        for (auto& command : commands) command();
    }

    // Earliest time the first timed action may run.
    Clock::time_point NextDue() const
    {
        auto first = m_timeline.begin();
        Clock::time_point due = first->first.first;
        // Paced sends go at least 1 ms after the previous send; for example, two answers due
        // together go out 1 ms apart.
        if (first->second.isSend && Paced()) due = std::max(due, m_lastSend + std::chrono::milliseconds(1));
        return due;
    }

    void RunDueActions()
    {
        while (!m_timeline.empty() && NextDue() <= Clock::now()) {
            // Moved out and erased before running, since the action may add to the timeline.
            TimedAction action = std::move(m_timeline.begin()->second);
            m_timeline.erase(m_timeline.begin());
            action.action();
        }
    }

    void Loop()
    {
        Clock::time_point drainDeadline{};
        for (;;) {
            Sweep();
            // The system's timed waits end up to a millisecond or two late (more under Wine), which
            // would stretch every paced answer: block until shortly before the due time, then poll.
            DWORD timeout = INFINITE;
            bool polling = false;
            if (!m_timeline.empty()) {
                auto wait = std::chrono::duration_cast<std::chrono::microseconds>(NextDue() - Clock::now()).count();
                // For example, 10000 µs to go blocks for (10000-2000)/1000 = 8 ms, while 2500 µs
                // to go polls with a zero timeout.
                if (wait > kPollBeforeDueUs + 1000) {
                    timeout = static_cast<DWORD>((wait - kPollBeforeDueUs) / 1000);
                } else {
                    timeout = 0;
                    polling = wait > 0;
                }
            }
            // While stopping, the loop exits once every instance is freed or after three seconds,
            // waking at least every 50 ms to check.
            if (m_stopping) {
                if (m_instances.empty()) break;
                if (drainDeadline == Clock::time_point{}) drainDeadline = Clock::now() + std::chrono::seconds(3);
                if (Clock::now() > drainDeadline) break;
                timeout = std::min<DWORD>(timeout, 50);
            }
            DWORD bytes = 0;
            ULONG_PTR key = 0;
            OVERLAPPED* ov = nullptr;
            BOOL ok = GetQueuedCompletionStatus(m_port, &bytes, &key, &ov, timeout);
            DWORD error = ok ? 0 : GetLastError();
            // A non-null ov is an I/O completion, even when it failed; a null ov with ok false is
            // a timeout.
            if (ov) OnCompletion(*CONTAINING_RECORD(ov, IoOp, ov), ok, bytes, error);
            else if (ok && key == kWakeKey) RunCommands();
            else if (polling) SwitchToThread();
            RunDueActions();
        }
        // Whatever could not drain in time is left to the process's end rather than freed under I/O.
        for (auto& instance : m_instances)
            if (instance->pending) instance.release();
        m_instances.clear();
    }

    CSimDevice& m_owner;
    Config m_config;
    HANDLE m_port = nullptr;
    std::thread m_thread;
    DWORD m_threadId = 0;
    std::deque<std::function<void()>> m_commands; // under m_lock
    // A list keeps each Instance at a fixed address, which its IoOps and pending writes point
    // into.
    std::list<std::unique_ptr<Instance>> m_instances;
    std::multimap<std::pair<Clock::time_point, uint64_t>, TimedAction> m_timeline;
    uint64_t m_sequence = 0;
    unsigned m_instanceSerial = 0;
    Clock::time_point m_lastSend{};
    bool m_stopping = false;
    bool m_listening = false; // between plug and unplug: keep idle instances ready
};

CSimDevice::CSimDevice() : CSimDevice(Config()) {}

CSimDevice::CSimDevice(const Config& config) : m_impl(std::make_unique<Impl>(*this, config))
{
    // The device is plugged at construction when the config asks for it.
    if (config.plugged) Plug();
}

CSimDevice::~CSimDevice() = default;

std::wstring CSimDevice::Plug()
{
    // Waited on, so Path already returns the new path.
    m_impl->Run([this] { m_impl->DoPlug(); }, true);
    return Path();
}

void CSimDevice::Unplug()
{
    m_impl->Run([this] { m_impl->DoUnplug(); }, true);
}

bool CSimDevice::IsPresent() const
{
    std::lock_guard<std::mutex> guard(m_impl->m_lock);
    return m_impl->m_present;
}

std::wstring CSimDevice::Path() const
{
    std::lock_guard<std::mutex> guard(m_impl->m_lock);
    return m_impl->m_path;
}

void CSimDevice::UnplugAtReport(size_t reportsFromNow)
{
    std::lock_guard<std::mutex> guard(m_impl->m_lock);
    // Zero cancels. Otherwise it counts from the total so far; for example, with 5 received and 2
    // asked, the 7th report unplugs.
    m_impl->m_unplugAt = reportsFromNow ? m_impl->m_receivedTotal + reportsFromNow : 0;
}

void CSimDevice::Replug(DWORD downMs, DWORD afterMs)
{
    Impl* impl = m_impl.get();
    // Not waited on: the unplug happens afterMs from now, and the replug downMs after that.
    impl->Run([impl, downMs, afterMs] {
        impl->Schedule(afterMs, false, [impl, downMs] {
            impl->DoUnplug();
            impl->Schedule(downMs, false, [impl] { impl->DoPlug(); });
        });
    }, false);
}

void CSimDevice::SetPresenceHook(PresenceHook hook)
{
    std::lock_guard<std::mutex> guard(m_impl->m_lock);
    m_impl->m_presenceHook = std::move(hook);
}

void CSimDevice::SetHandler(Handler handler)
{
    std::lock_guard<std::mutex> guard(m_impl->m_lock);
    m_impl->m_handler = std::move(handler);
}

void CSimDevice::AddAnswer(std::vector<uint8_t> prefix, const SimData& answer, DWORD delayMs)
{
    std::lock_guard<std::mutex> guard(m_impl->m_lock);
    m_impl->m_table.emplace_back(std::move(prefix), SimAnswer{answer, delayMs});
}

void CSimDevice::ClearAnswers()
{
    std::lock_guard<std::mutex> guard(m_impl->m_lock);
    m_impl->m_table.clear();
}

void CSimDevice::SetSilent(bool silent)
{
    std::lock_guard<std::mutex> guard(m_impl->m_lock);
    m_impl->m_silent = silent;
}

void CSimDevice::SendReport(const SimData& report, DWORD delayMs)
{
    Impl* impl = m_impl.get();
    // Scheduled from the device's thread, since the timeline is touched only there.
    impl->Run([impl, report, delayMs] { impl->Schedule(delayMs, true, [impl, report] { impl->SendInput(report); }); },
              false);
}

void CSimDevice::SetStalled(bool stalled)
{
    {
        std::lock_guard<std::mutex> guard(m_impl->m_lock);
        m_impl->m_stalled = stalled;
    }
    Impl* impl = m_impl.get();
    // Stalling takes effect at the next read; resuming restarts the reads skipped in the meantime.
    if (!stalled) impl->Run([impl] { impl->ResumeReads(); }, false);
}

void CSimDevice::HoldAnswers(bool hold)
{
    std::lock_guard<std::mutex> guard(m_impl->m_lock);
    m_impl->m_holdAnswers = hold;
}

size_t CSimDevice::HeldAnswers() const
{
    std::lock_guard<std::mutex> guard(m_impl->m_lock);
    return m_impl->m_heldAnswers.size();
}

void CSimDevice::ReleaseHeldAnswers()
{
    std::vector<SimData> held;
    {
        std::lock_guard<std::mutex> guard(m_impl->m_lock);
        held.swap(m_impl->m_heldAnswers);
    }
    // Each held answer is sent through SendReport, without the delay it was given.
    for (const SimData& answer : held) SendReport(answer);
}

void CSimDevice::SetPaced(bool paced)
{
    std::lock_guard<std::mutex> guard(m_impl->m_lock);
    m_impl->m_paced = paced;
}

std::vector<SimReport> CSimDevice::Received() const
{
    std::lock_guard<std::mutex> guard(m_impl->m_lock);
    return m_impl->m_received;
}

size_t CSimDevice::ReceivedCount() const
{
    std::lock_guard<std::mutex> guard(m_impl->m_lock);
    return m_impl->m_received.size();
}

bool CSimDevice::WaitForReceived(size_t count, DWORD timeoutMs) const
{
    std::unique_lock<std::mutex> guard(m_impl->m_lock);
    // Returns false when the timeout passes before count reports are recorded.
    return m_impl->m_receivedCv.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                                         [&] { return m_impl->m_received.size() >= count; });
}

void CSimDevice::ClearReceived()
{
    std::lock_guard<std::mutex> guard(m_impl->m_lock);
    m_impl->m_received.clear();
}

void CSimDevice::FailReads(size_t count)
{
    m_impl->m_driver->FailReads(count);
}

size_t CSimDevice::FailedReads() const
{
    return m_impl->m_driver->FailedReads();
}

bool CSimDevice::WaitForFailedReads(size_t count, DWORD timeoutMs) const
{
    return m_impl->m_driver->WaitForFailedReads(count, timeoutMs);
}

void CSimDevice::IgnoreCancels(bool ignore)
{
    m_impl->m_driver->IgnoreCancels(ignore);
}

size_t CSimDevice::IgnoredCancels() const
{
    return m_impl->m_driver->IgnoredCancels();
}

size_t CSimDevice::ReadsStarted() const
{
    return m_impl->m_driver->ReadsStarted();
}

bool CSimDevice::WaitForReadsStarted(size_t count, DWORD timeoutMs) const
{
    return m_impl->m_driver->WaitForReadsStarted(count, timeoutMs);
}

bool CSimDevice::WaitForLastRead(DWORD timeoutMs, SimData* data) const
{
    std::vector<uint8_t> bytes;
    if (!m_impl->m_driver->WaitForLastRead(timeoutMs, &bytes)) return false;
    // The first byte is dropped as the report id; one byte or none gives an all-zero report.
    if (data) *data = bytes.size() > 1 ? SimBytes(bytes.data() + 1, bytes.size() - 1) : SimData{};
    return true;
}

size_t CSimDevice::InputReportsSent() const
{
    std::lock_guard<std::mutex> guard(m_impl->m_lock);
    return m_impl->m_inputSent;
}
