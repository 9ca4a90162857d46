// The common caption-button handler on a host dialog that hands it its events: each name's
// action for clicks inside the dialog, nothing for a button of another window, names compared
// exactly, objects that are not windows judged by name alone, nothing while unbound.
#include "DialogFixture.h"

#include "CommonEventHandler.h"
#include "ModalDriver.h"
#include "SHostDialog.h"

using namespace SOUI;

namespace {

// Eight buttons in 50-pixel cells; the last two repeat caption names in other letter cases, so a
// match that ignored case would show up as a handled answer.
const char kHandlerLayout[] = R"(<SOUI width="400" height="100">
  <root colorBkgnd="#ffffff">
    <button name="btn_close" pos="0,0" size="50,30">x</button>
    <button name="btn_min" pos="50,0" size="50,30">_</button>
    <button name="btn_max" pos="100,0" size="50,30">[]</button>
    <button name="btn_restore" pos="150,0" size="50,30">r</button>
    <button name="btnOK" pos="200,0" size="50,30">ok</button>
    <button name="btnCancel" pos="250,0" size="50,30">cancel</button>
    <button name="BTN_MIN" pos="300,0" size="50,30">MIN</button>
    <button name="btn_Close" pos="350,0" size="50,30">X</button>
  </root>
</SOUI>)";

// A dialog that leaves all its events to the handler, and notes the handler's answers.
class CHandledDlg : public SHostDialog
{
public:
    // Init binds the handler to this dialog object before its window exists.
    CHandledDlg() : SHostDialog(L"LAYOUT:XML_HANDLERDLG") { handler.Init(this); }
    BOOL ProcessEvent(EventArgs* pEvt) override
    {
        // Only command events are recorded, as "name:1" when handled and "name:0" when not; a
        // sender without a name is recorded with an empty name.
        if (pEvt->GetObjectId() != EVT_CMD) return handler.ProcessEvent(pEvt);
        const BOOL handled = handler.ProcessEvent(pEvt);
        answers.push_back(std::wstring(pEvt->nameFrom ? pEvt->nameFrom : L"") + (handled ? L":1" : L":0"));
        return handled;
    }
    // Posts a click at the centre of the named child to the dialog's window, so the event arrives
    // through the dialog's own message handling.
    void Click(const wchar_t* name) { CModalDriver::PostClick(m_hWnd, CModalDriver::CenterOf(FindChildByName(name))); }

    CCommonEventHandler handler;
    std::vector<std::wstring> answers;
};

// Another window whose buttons' events are handed to the dialog's handler.
class COtherHost : public SHostWnd
{
public:
    // Holds a reference, so the dialog that owns the handler must outlive this window.
    explicit COtherHost(CCommonEventHandler& h) : handler(h) {}
    BOOL ProcessEvent(EventArgs* pEvt) override
    {
        // Records the handler's answer for each command and returns FALSE whatever that answer
        // was.
        if (pEvt->GetObjectId() == EVT_CMD) answers.push_back(handler.ProcessEvent(pEvt));
        return FALSE;
    }
    CCommonEventHandler& handler;
    std::vector<BOOL> answers;
};

// An object that is not a window but carries a name.
class CNamedObject : public IObject
{
public:
    explicit CNamedObject(const wchar_t* name) : m_name(name) {}
    BOOL IsOfType(LPCWSTR pszType) const override { return IsSameTypeName(pszType, L"namedobject"); }
    LPCWSTR GetTypeName() const override { return L"namedobject"; }
    int GetObjectKind() const override { return OT_NULL; }
    LPCWSTR GetObjectName() const override { return m_name; }

private:
    // The text is not copied, so it must outlive the object; it may be null.
    const wchar_t* m_name;
};

class CommonEventHandlerTest : public DialogFixture
{
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        m_res->Replace(L"LAYOUT:XML_HANDLERDLG", kHandlerLayout);
    }
};

TEST_F(CommonEventHandlerTest, CloseCancelAndOkEndTheDialog)
{
    const struct
    {
        const wchar_t* button;
        INT_PTR result;
    } cases[] = {{L"btn_close", IDCANCEL}, {L"btnCancel", IDCANCEL}, {L"btnOK", IDOK}};
    for (const auto& c : cases) {
        CHandledDlg dlg;
        CModalDriver drive(dlg);
        drive.Do("click", [&] { dlg.Click(c.button); });
        EXPECT_EQ(c.result, drive.Run(Host())) << drive.Stuck();
        // Exactly one command reaches the handler per dialog, and it is handled.
        EXPECT_EQ(std::vector<std::wstring>{std::wstring(c.button) + L":1"}, dlg.answers);
    }
}

TEST_F(CommonEventHandlerTest, MinimiseMaximiseAndRestoreTheDialogWindow)
{
    CHandledDlg dlg;
    CModalDriver drive(dlg);
    // Restore is exercised twice: once from the maximised state and once from the minimised state.
    drive.Do("maximise", [&] { dlg.Click(L"btn_max"); })
        .Then("maximised", [&] { return ::IsZoomed(dlg.m_hWnd) != FALSE; })
        .Do("restore", [&] { dlg.Click(L"btn_restore"); })
        .Then("restored", [&] { return !::IsZoomed(dlg.m_hWnd) && !::IsIconic(dlg.m_hWnd); })
        .Do("minimise", [&] { dlg.Click(L"btn_min"); })
        .Then("minimised", [&] { return ::IsIconic(dlg.m_hWnd) != FALSE; })
        .Do("restore", [&] { dlg.Click(L"btn_restore"); })
        .Then("restored", [&] { return !::IsIconic(dlg.m_hWnd); })
        .Do("names in other cases", [&] {
            dlg.Click(L"BTN_MIN");
            dlg.Click(L"btn_Close");
        })
        .Then("both answered", [&] { return dlg.answers.size() == 6; })
        .Do("OK", [&] { dlg.Click(L"btnOK"); });
    EXPECT_EQ(IDOK, drive.Run(Host())) << drive.Stuck();
    EXPECT_EQ((std::vector<std::wstring>{L"btn_max:1", L"btn_restore:1", L"btn_min:1", L"btn_restore:1", L"BTN_MIN:0",
                                         L"btn_Close:0", L"btnOK:1"}),
              dlg.answers);
}

TEST_F(CommonEventHandlerTest, ActsOnlyForSendersInsideItsOwnHost)
{
    CHandledDlg dlg;
    // The second window hands its command events to the dialog's handler, whose host is the
    // dialog, so those senders lie outside that host.
    COtherHost other(dlg.handler);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(LR"(<SOUI width="200" height="60"><root colorBkgnd="#808080">
        <button name="btnCancel" pos="0,0" size="60,30">cancel</button>
        <button name="btn_min" pos="70,0" size="60,30">min</button></root></SOUI>)"));
    other.SetLayoutXml(doc.child(L"SOUI"));
    ASSERT_TRUE(other.Create(nullptr, 500, 500, 0, 0));
    other.ShowWindow(SW_SHOWNOACTIVATE);

    // Named like the OK button but not a window, so it is judged by name alone; the IDOK expected
    // from Run shows that it ended the dialog.
    CNamedObject outsider(L"btnOK");
    CModalDriver drive(dlg);
    drive.Do("click the other window's buttons", [&] {
             CModalDriver::PostClick(other.m_hWnd, CModalDriver::CenterOf(other.FindChildByName(L"btnCancel")));
             CModalDriver::PostClick(other.m_hWnd, CModalDriver::CenterOf(other.FindChildByName(L"btn_min")));
         })
        .Then("not handled", [&] { return other.answers.size() == 2; })
        .Do("an object that is not a window", [&] {
            EventCmd evt(&outsider);
            dlg.handler.ProcessEvent(&evt);
        });
    EXPECT_EQ(IDOK, drive.Run(Host())) << drive.Stuck();
    // Both of the other window's buttons were refused, and its btn_min did not minimise it.
    EXPECT_EQ((std::vector<BOOL>{FALSE, FALSE}), other.answers);
    EXPECT_FALSE(::IsIconic(other.m_hWnd));
    other.DestroyWindow();
}

TEST_F(CommonEventHandlerTest, HostRootWindowAndNonCommandEvents)
{
    CHandledDlg dlg;
    CModalDriver drive(dlg);
    // -1 marks an answer that was never set, since the checks expect TRUE or FALSE.
    BOOL rootAnswer = -1, nonCommand = -1, noName = -1;
    drive.Do("events", [&] {
        // The dialog's own root window (the host itself) counts as inside.
        dlg.SetName(L"btnCancel");
        EventCmd fromRoot(&dlg);
        rootAnswer = dlg.handler.ProcessEvent(&fromRoot);
        // A state-change event from the OK button is not a command, so it must be refused and must
        // not end the dialog.
        EventSwndStateChanged state(dlg.FindChildByName(L"btnOK"));
        nonCommand = dlg.handler.ProcessEvent(&state);
        // A sender with no name is refused rather than matched.
        CNamedObject nameless(nullptr);
        EventCmd unnamed(&nameless);
        noName = dlg.handler.ProcessEvent(&unnamed);
    });
    EXPECT_EQ(IDCANCEL, drive.Run(Host())) << drive.Stuck();
    EXPECT_EQ(TRUE, rootAnswer);
    EXPECT_EQ(FALSE, nonCommand);
    EXPECT_EQ(FALSE, noName);
}

TEST_F(CommonEventHandlerTest, UnboundHandlerDoesNothingAndCloseIsCancel)
{
    CCommonEventHandler unbound;
    // A default-built handler has no host and no window.
    EXPECT_TRUE(unbound.m_pHost == nullptr);
    EXPECT_TRUE(unbound.m_hWnd == nullptr);
    CNamedObject closer(L"btn_close");
    EventCmd evt(&closer);
    EXPECT_FALSE(unbound.ProcessEvent(&evt));
    // The refused event keeps bubbleUp set.
    EXPECT_TRUE(evt.bubbleUp);
    // None of these actions may act, or fail, without a bound host.
    unbound.OnOK();
    unbound.OnCancel();
    unbound.OnClose();
    unbound.OnMinimize();
    unbound.OnMaximize();
    unbound.OnRestore();

    CHandledDlg dlg;
    CModalDriver drive(dlg);
    HWND bound = nullptr;
    drive.Do("close", [&] {
        dlg.handler.Init(&dlg); // again, now that the window exists
        // The handle is captured here to show that the second binding took the live window.
        bound = dlg.handler.m_hWnd;
        // OnClose behaves like cancel, so the dialog ends with IDCANCEL.
        dlg.handler.OnClose();
    });
    EXPECT_EQ(IDCANCEL, drive.Run(Host())) << drive.Stuck();
    EXPECT_TRUE(bound != nullptr);
    EXPECT_TRUE(dlg.handler.m_pHost == &dlg);
}

} // namespace
