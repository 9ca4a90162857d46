// The application object: singleton, registration hook, the visual half's part, logger
// publishing and the order of teardown.
#include <gtest/gtest.h>

#include <atomic>

#include "SApplication.h"

using namespace SOUI;

namespace {
// Counts references but never deletes itself, since it lives on the test's stack. refs starts at 1
// for the test's own hold, and Release only decrements.
struct FakeLogger : ILogMgr
{
    std::atomic<long> refs{1};
    long AddRef() override { return ++refs; }
    long Release() override { return --refs; } // owned by the test
    bool IsLogEnable(int, int) override { return true; }
    void PushLog(int, int, const char*, const char*, const char*, int, const char*, const void*) override {}
};

class Dummy : public IObject
{
    SOUI_CLASS_NAME_DECL(Dummy, L"dummy", OT_WINDOW)
};

struct Observations
{
    SApplication* partApp = nullptr;
    HWND runWith = nullptr;
    bool loggerPublishedAtPartEnd = false;
    size_t factoriesAtPartEnd = 0;
    bool partDeleted = false;
};

// Its destructor records what is still reachable at the moment the application deletes it: whether
// a logger is still published, and how many factories remain.
struct TestPart : IAppUiPart
{
    Observations& obs;
    SApplication* app;
    TestPart(Observations& o, SApplication* a) : obs(o), app(a) { obs.partApp = a; }
    ~TestPart() override
    {
        // AcquireAppLogMgr hands back an added reference, so it is released right after the check.
        ILogMgr* log = AcquireAppLogMgr();
        obs.loggerPublishedAtPartEnd = log != nullptr;
        if (log) log->Release();
        obs.factoriesAtPartEnd = app->GetFactoryCount();
        obs.partDeleted = true;
    }
    // Returns 5 so the test can see that the application's Run passes the window to the part and
    // returns its result.
    int Run(HWND hWnd) override
    {
        obs.runWith = hWnd;
        return 5;
    }
};

struct TestRegister : ISystemObjectRegister
{
    Observations& obs;
    explicit TestRegister(Observations& o) : obs(o) {}
    // Registers Dummy. The test later expects exactly one factory when the part ends.
    void RegisterObjects(SObjectFactoryMgr* mgr) const override { mgr->TplRegisterFactory<Dummy>(); }
    // Receives the application while it is still being constructed. The part keeps the pointer and
    // queries it in its destructor.
    IAppUiPart* CreateUiPart(SApplication* app) const override { return new TestPart(obs, app); }
};
} // namespace

TEST(SApplication, LivesAsTheSingletonAndPublishesItsLoggerWhileAlive)
{
    EXPECT_EQ(nullptr, SApplication::getSingletonPtr());
    FakeLogger logger;
    Observations obs;
    {
        // The second argument comes back unchanged from GetHostClassName.
        SApplication app(GetModuleHandleW(nullptr), L"444A69AB-1105-4934-8711-1481CB19650C", TestRegister(obs));
        EXPECT_EQ(&app, SApplication::getSingletonPtr());
        EXPECT_EQ(&app, obs.partApp);
        EXPECT_STREQ(L"444A69AB-1105-4934-8711-1481CB19650C", app.GetHostClassName());
        EXPECT_TRUE(app.HasFactory(SObjectInfo(L"dummy", OT_WINDOW)));
        EXPECT_EQ(5, app.Run((HWND)0x1234));
        EXPECT_EQ((HWND)0x1234, obs.runWith);

        app.SetLogManager(&logger);
        ILogMgr* published = AcquireAppLogMgr();
        EXPECT_EQ(&logger, published);
        if (published) published->Release();
        // Three references: the test's initial one, the application's, and the one behind the
        // published hook.
        EXPECT_EQ(3, logger.refs.load()); // the test, the application, the hook
    }
    EXPECT_TRUE(obs.partDeleted);
    // The part must be deleted while the logger is still published and the factories are still
    // registered.
    EXPECT_TRUE(obs.loggerPublishedAtPartEnd); // the visual half goes first
    EXPECT_EQ(1u, obs.factoriesAtPartEnd);
    EXPECT_EQ(nullptr, SApplication::getSingletonPtr());
    EXPECT_EQ(nullptr, AcquireAppLogMgr());
    // Both the application and the hook have released their references, leaving only the test's.
    EXPECT_EQ(1, logger.refs.load());
}

TEST(SApplication, PlainMessageLoopEndsAtQuit)
{
    SApplication app(GetModuleHandleW(nullptr));
    // Built without a register object, the application has no UI part. Run then runs a plain
    // message loop and returns the code given to PostQuitMessage.
    EXPECT_EQ(nullptr, app.GetUiPart());
    PostQuitMessage(7);
    EXPECT_EQ(7, app.Run(nullptr));
}
