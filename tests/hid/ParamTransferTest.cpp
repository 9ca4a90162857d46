// Parameter transfers against a simulated device that keeps a parameter store.
#include "LinkFixture.h"

#include <atomic>
#include <mutex>

namespace {

// Answers the four parameter commands from a store, with knobs for faulty answers.
class CParameterDevice
{
public:
    // The handler captures this, so the destructor removes it before the object goes; after that
    // the simulated device no longer calls Answer on it.
    explicit CParameterDevice(CSimDevice& sim) : m_sim(sim)
    {
        sim.SetHandler([this](CSimDevice&, const SimData& report) { return Answer(report); });
    }
    ~CParameterDevice() { m_sim.SetHandler(nullptr); }

    // Keys are parameter ids. Answer reads and writes the store under m_lock, and the tests read
    // it directly once a transfer has returned.
    std::map<WORD, WORD> store;
    // Decremented for each parameter reply; once it drops below zero, replies stop. With 1, the
    // first frame is answered and the second is not.
    std::atomic<int> answerFrames{1000}; // frames answered before the device falls silent
    // With 1 here, a request for 26 values gets a reply that names and carries 25.
    std::atomic<int> valuesShort{0};     // array replies carry this many values fewer
    std::atomic<bool> wrongCommand{false};
    std::atomic<WORD> keyShift{0};       // pairs replies name key + shift

    // Each received report is 64 bytes; the frame is cut to its wLength, capped at 64.
    std::vector<std::vector<uint8_t>> Frames() const // every frame received, as long as its wLength says
    {
        std::vector<std::vector<uint8_t>> frames;
        for (const SimReport& r : m_sim.Received()) {
            size_t length = std::min<size_t>(PackDataLength(r.data.data()), 64);
            frames.emplace_back(r.data.begin(), r.data.begin() + static_cast<std::ptrdiff_t>(length));
        }
        return frames;
    }

private:
    // Builds one reply frame: the head byte, then the echoed command or CMD_ACK, then a body that
    // depends on the command, and finally wLength and the check.
    std::vector<SimAnswer> Answer(const SimData& request)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        const BYTE cmd = request[4];
        SimData reply{};
        reply[0] = PACK_HEAD;
        reply[4] = wrongCommand ? static_cast<BYTE>(CMD_ACK) : cmd;
        size_t length = 0;
        // Array requests carry the id at offset 5, the count at 7 and, for writes, the values from
        // 9. The reply repeats the id and the replied count and carries the stored values, so 26
        // values make 2 * 26 + 11 = 63 bytes.
        if (cmd == CMD_WRITE_ARRAY || cmd == CMD_READ_ARRAY) {
            WORD id = PackGetLe16(request.data() + 5);
            WORD count = PackGetLe16(request.data() + 7);
            for (WORD i = 0; i < count && cmd == CMD_WRITE_ARRAY; ++i)
                store[static_cast<WORD>(id + i)] = PackGetLe16(request.data() + 9 + 2 * i);
            WORD replied = static_cast<WORD>(count - std::min<int>(count, valuesShort));
            PackPutLe16(reply.data() + 5, id);
            PackPutLe16(reply.data() + 7, replied);
            for (WORD i = 0; i < replied; ++i) PackPutLe16(reply.data() + 9 + 2 * i, store[static_cast<WORD>(id + i)]);
            length = 2u * replied + 11;
        } else if (cmd == CMD_WRITE_PAIRS || cmd == CMD_READ_PAIRS) {
            // The pair count is the request's wLength less 7, divided by 4 bytes a pair for writes
            // or 2 bytes a key for reads; a 63-byte write and a 35-byte read both hold 14.
            size_t n = cmd == CMD_WRITE_PAIRS ? (PackDataLength(request.data()) - 7) / 4 : (PackDataLength(request.data()) - 7) / 2;
            for (size_t k = 0; k < n; ++k) {
                WORD key = PackGetLe16(request.data() + 5 + (cmd == CMD_WRITE_PAIRS ? 4 : 2) * k);
                if (cmd == CMD_WRITE_PAIRS) store[key] = PackGetLe16(request.data() + 7 + 4 * k);
                // Each reply pair is the key plus keyShift, with the stored value plus one, for 4
                // * n + 7 bytes in all.
                PackPutLe16(reply.data() + 5 + 4 * k, static_cast<WORD>(key + keyShift));
                PackPutLe16(reply.data() + 7 + 4 * k, static_cast<WORD>(store[key] + 1)); // the device's own value
            }
            length = 4 * n + 7;
        } else {
            // Other commands get no reply and do not use up answerFrames.
            return {};
        }
        if (--answerFrames < 0) return {};
        PackPutLe16(reply.data() + 1, static_cast<uint16_t>(length));
        // The check covers everything before its own two bytes at the end of the frame.
        PackPutLe16(reply.data() + length - 2, PackDataCheck(reply.data(), length - 2));
        return {{reply, 0}};
    }

    CSimDevice& m_sim;
    std::mutex m_lock;
};

std::vector<WORD> Values(size_t count, WORD base = 100)
{
    std::vector<WORD> values(count);
    for (size_t i = 0; i < count; ++i) values[i] = static_cast<WORD>(base + i);
    return values;
}

// Pairs(15) gives keys 10, 20 and so on up to 150, with values 1000 up to 15000.
std::map<WORD, WORD> Pairs(size_t count, WORD step = 10)
{
    std::map<WORD, WORD> pairs;
    for (size_t i = 1; i <= count; ++i) pairs[static_cast<WORD>(i * step)] = static_cast<WORD>(i * 1000);
    return pairs;
}

class ParamTransferTest : public LinkTest
{
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        // The device answers at once, but a busy machine may take long to deliver the answer; only
        // a frame it leaves unanswered waits this out.
        m_manager->SetReplyTimeout(kAnswerWaitMs);
        ASSERT_TRUE(Connect());
    }
    // Built when the fixture is constructed, before SetUp connects, so the handler already answers
    // the first frame.
    CParameterDevice m_device{m_sim};
};

} // namespace

TEST_F(ParamTransferTest, ArrayWritesCutIntoFramesOf26)
{
    // The 27 values go as 26 and 1, giving frames of 2 * 26 + 11 = 63 and 2 + 11 = 13 bytes; the
    // second frame starts at 0x0200 + 26 = 0x021A.
    ASSERT_EQ(1, m_manager->WriteArray(0x0200, Values(27)));
    auto frames = m_device.Frames();
    ASSERT_EQ(2u, frames.size());
    EXPECT_EQ(63u, frames[0].size());
    EXPECT_EQ(13u, frames[1].size());
    EXPECT_EQ(CMD_WRITE_ARRAY, frames[0][4]);
    EXPECT_EQ(0x0200, PackGetLe16(frames[0].data() + 5));
    EXPECT_EQ(26, PackGetLe16(frames[0].data() + 7));
    EXPECT_EQ(0x021A, PackGetLe16(frames[1].data() + 5));
    EXPECT_EQ(1, PackGetLe16(frames[1].data() + 7));
    for (const auto& frame : frames) EXPECT_TRUE(PackDataIntact(frame.data(), frame.size()));
    EXPECT_EQ(0, m_sim.Received()[0].data[63]); // the byte behind the longest frame
    EXPECT_EQ(100, m_device.store[0x0200]);
    EXPECT_EQ(126, m_device.store[0x021A]);

    // Unacknowledged: the same frames, no reply awaited.
    m_sim.ClearReceived();
    // A silent device sends no reply, and the unacknowledged write does not wait for one.
    m_sim.SetSilent(true);
    // 65530 + 26 = 65556, which wraps to 20 as the second frame's id.
    ASSERT_EQ(1, m_manager->WriteArrayNotReceive(65530, Values(40)));
    ASSERT_TRUE(m_sim.WaitForReceived(2, kHangBoundMs));
    frames = m_device.Frames();
    EXPECT_EQ(20, PackGetLe16(frames[1].data() + 5)); // ids wrap
    for (const auto& frame : frames) EXPECT_TRUE(PackDataIntact(frame.data(), frame.size()));
}

TEST_F(ParamTransferTest, ArrayReadsAskForTheRestAndCheckWhatComesBack)
{
    for (WORD i = 0; i < 30; ++i) m_device.store[static_cast<WORD>(0x0300 + i)] = static_cast<WORD>(7000 + i);
    std::vector<WORD> out = {1};
    // ReadArray appends to out: the value already there stays first, and the 30 values read follow
    // it, requested as 26 and then 4.
    ASSERT_EQ(1, m_manager->ReadArray(0x0300, 30, out));
    auto frames = m_device.Frames();
    ASSERT_EQ(2u, frames.size());
    // A read request carries no values, so it is 9 + 2 = 11 bytes.
    EXPECT_EQ(11u, frames[0].size());
    EXPECT_EQ(CMD_READ_ARRAY, frames[0][4]);
    EXPECT_EQ(26, PackGetLe16(frames[0].data() + 7));
    EXPECT_EQ(0x031A, PackGetLe16(frames[1].data() + 5));
    EXPECT_EQ(4, PackGetLe16(frames[1].data() + 7));
    ASSERT_EQ(31u, out.size());
    EXPECT_EQ(1, out[0]);
    EXPECT_EQ(7000, out[1]);
    EXPECT_EQ(7029, out[30]);

    // Read-back write: the values the device holds afterwards.
    std::vector<WORD> readBack;
    ASSERT_EQ(1, m_manager->WriteArrayReadBack(0x0400, Values(27, 500), readBack));
    EXPECT_EQ(Values(27, 500), readBack);
}

TEST_F(ParamTransferTest, RepliesThatDoNotAnswerTheRequestFail)
{
    std::vector<WORD> out;
    m_device.valuesShort = 1; // one value fewer than asked
    // The first reply carries 25 of the 26 values, so the read fails there, sends no second frame
    // and appends nothing.
    EXPECT_EQ(0, m_manager->ReadArray(0x0300, 30, out));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(1u, m_device.Frames().size()); // stopped at the first short reply
    std::vector<WORD> readBack;
    // Three values read back as two, so the read-back write fails too.
    EXPECT_EQ(0, m_manager->WriteArrayReadBack(0x0300, Values(3), readBack));
    m_device.valuesShort = 0;

    // Every reply now names CMD_ACK instead of the request's command, so reads and read-back
    // writes fail on it.
    m_device.wrongCommand = true;
    EXPECT_EQ(0, m_manager->ReadArray(0x0300, 3, out));
    std::map<WORD, WORD> pairs;
    EXPECT_EQ(0, m_manager->ReadPairs({1, 2}, pairs));
    std::map<WORD, WORD> written = Pairs(2);
    EXPECT_EQ(0, m_manager->WritePairsReadBack(written));
    EXPECT_EQ(1, m_manager->WritePairs(Pairs(2))); // an acknowledgement is not examined
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(pairs.empty());
}

TEST_F(ParamTransferTest, AnUnansweredFrameEndsTheTransfer)
{
    for (WORD i = 0; i < 30; ++i) m_device.store[static_cast<WORD>(0x0300 + i)] = i;
    // The second frame goes unanswered and waits out the reply timeout; the values from the first
    // frame remain in out.
    m_device.answerFrames = 1;
    std::vector<WORD> out;
    EXPECT_EQ(0, m_manager->ReadArray(0x0300, 30, out));
    EXPECT_EQ(26u, out.size()); // the first frame's values stay
    EXPECT_EQ(2u, m_device.Frames().size());
}

TEST_F(ParamTransferTest, PairFramesOf14)
{
    // The 15 pairs go as 14 and 1, giving 4 * 14 + 7 = 63 and 11 bytes; the map's order puts key
    // 150 last.
    ASSERT_EQ(1, m_manager->WritePairs(Pairs(15)));
    auto frames = m_device.Frames();
    ASSERT_EQ(2u, frames.size());
    EXPECT_EQ(63u, frames[0].size());
    EXPECT_EQ(11u, frames[1].size());
    EXPECT_EQ(CMD_WRITE_PAIRS, frames[0][4]);
    EXPECT_EQ(10, PackGetLe16(frames[0].data() + 5));
    EXPECT_EQ(1000, PackGetLe16(frames[0].data() + 7));
    EXPECT_EQ(150, PackGetLe16(frames[1].data() + 5)); // the largest key last
    for (const auto& frame : frames) EXPECT_TRUE(PackDataIntact(frame.data(), frame.size()));

    m_sim.ClearReceived();
    std::vector<WORD> keys;
    for (WORD k = 1; k <= 15; ++k) keys.push_back(static_cast<WORD>(k * 10));
    std::map<WORD, WORD> out;
    // Read requests carry keys only, giving 2 * 14 + 7 = 35 and 9 bytes; the device answers 15000
    // + 1 for key 150.
    ASSERT_EQ(1, m_manager->ReadPairs(keys, out));
    frames = m_device.Frames();
    ASSERT_EQ(2u, frames.size());
    EXPECT_EQ(35u, frames[0].size());
    EXPECT_EQ(9u, frames[1].size());
    EXPECT_EQ(CMD_READ_PAIRS, frames[1][4]);
    EXPECT_EQ(15u, out.size());
    EXPECT_EQ(15001, out[150]);

    // A reply that names another key: stored under the reply's key.
    m_device.keyShift = 1;
    out.clear();
    ASSERT_EQ(1, m_manager->ReadPairs({20}, out));
    EXPECT_EQ(1u, out.count(21));
}

TEST_F(ParamTransferTest, ReadBackPairsSendEveryPairOnce)
{
    // The device answers with keys beside the ones written; they land in the map being sent from.
    m_device.keyShift = 1;
    std::map<WORD, WORD> pairs = Pairs(15);
    // The replies add keys 11 up to 151, each with its value plus one, into the map. Even so, only
    // the 15 original keys are sent, in order, and their values stay as written.
    ASSERT_EQ(1, m_manager->WritePairsReadBack(pairs));
    auto frames = m_device.Frames();
    ASSERT_EQ(2u, frames.size());
    std::vector<WORD> sent;
    for (const auto& frame : frames)
        for (size_t k = 0; 5 + 4 * k + 4 <= frame.size() - 2; ++k) sent.push_back(PackGetLe16(frame.data() + 5 + 4 * k));
    std::vector<WORD> expected;
    for (const auto& pair : Pairs(15)) expected.push_back(pair.first);
    EXPECT_EQ(expected, sent);
    EXPECT_EQ(30u, pairs.size());
    EXPECT_EQ(15001, pairs[151]);
    EXPECT_EQ(15000, pairs[150]);
}

TEST_F(ParamTransferTest, EmptyInputsNeedNoDeviceAndMissingDeviceFails)
{
    // With no device, empty inputs still return 1, while non-empty ones return 0 and send nothing.
    m_manager->DisconnectDevice();
    std::vector<WORD> out;
    std::map<WORD, WORD> pairs;
    EXPECT_EQ(1, m_manager->WriteArray(1, {}));
    EXPECT_EQ(1, m_manager->WriteArrayNotReceive(1, {}));
    EXPECT_EQ(1, m_manager->WriteArrayReadBack(1, {}, out));
    EXPECT_EQ(1, m_manager->ReadArray(1, 0, out));
    EXPECT_EQ(1, m_manager->WritePairs(pairs));
    EXPECT_EQ(1, m_manager->WritePairsNotReceive(pairs));
    EXPECT_EQ(1, m_manager->WritePairsReadBack(pairs));
    EXPECT_EQ(1, m_manager->ReadPairs({}, pairs));

    EXPECT_EQ(0, m_manager->WriteArray(1, {2}));
    EXPECT_EQ(0, m_manager->WriteArrayNotReceive(1, {2}));
    EXPECT_EQ(0, m_manager->ReadArray(1, 1, out));
    EXPECT_EQ(0, m_manager->WritePairs(Pairs(1)));
    EXPECT_EQ(0, m_manager->ReadPairs({1}, pairs));
    EXPECT_EQ(0u, m_sim.ReceivedCount());
}
