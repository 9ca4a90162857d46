// The control library's class index: every class the program registers stands at its row, in
// index order, with its tag, base type and kind, and is created by its tag in any letter case.
#include "ControlsFixture.h"

#include "ControlRegistration.h"
#include "edit/EventEditValueChanging.h"
#include "edit/EventListViewMouseWheel.h"
#include "eq/SMoveThumb.h"
#include "SObjectFactoryMgr.h"
#include "SWndEvents.h"

#include <functional>
#include <memory>

#include <string>
#include <vector>

using namespace SOUI;

namespace {

struct IndexRow
{
    const wchar_t* tag; // the type name, with its capitals
    const wchar_t* base;
    int kind;
};

// The library's 33 registered classes, in the order of registration.
const IndexRow kIndex[] = {
    {L"slider", L"sliderbar", OT_WINDOW},
    {L"roundThumbSlider", L"slider", OT_WINDOW},
    {L"freqSlider", L"slider", OT_WINDOW},
    {L"checkbtn", L"check", OT_WINDOW},
    {L"radiobtn", L"radio", OT_WINDOW},
    {L"radioex", L"radio", OT_WINDOW},
    {L"arrowbtn", L"button", OT_WINDOW},
    {L"trianglebtn", L"button", OT_WINDOW},
    {L"roundrectanglewindow", L"window", OT_WINDOW},
    {L"buttonex", L"button", OT_WINDOW},
    {L"listviewex", L"listview", OT_WINDOW},
    {L"mutecheckbtn", L"checkbtn", OT_WINDOW},
    {L"checkbtnex", L"checkbtn", OT_WINDOW},
    {L"checkboxbtn", L"checkbtn", OT_WINDOW},
    {L"filterGropLinkCheck", L"checkbtn", OT_WINDOW},
    {L"commonGroupLinkCheckBox", L"checkbtn", OT_WINDOW},
    {L"comboboxex", L"combobox", OT_WINDOW},
    {L"scale", L"window", OT_WINDOW},
    {L"scaleText", L"window", OT_WINDOW},
    {L"menubtn", L"button", OT_WINDOW},
    {L"minbtn", L"button", OT_WINDOW},
    {L"closebtn", L"button", OT_WINDOW},
    {L"inputbtn", L"button", OT_WINDOW},
    {L"inputText", L"window", OT_WINDOW},
    {L"dot", L"button", OT_WINDOW},
    {L"eq", L"window", OT_WINDOW},
    {L"moveThumb", L"window", OT_WINDOW},
    {L"eqgrid", L"window", OT_WINDOW},
    {L"eqcurve", L"window", OT_WINDOW},
    {L"eqgraphics", L"window", OT_WINDOW},
    {L"edit2", L"edit", OT_WINDOW},
    {L"borderbtn", L"button", OT_WINDOW},
    {L"vscrollbar", L"scrollbar", OT_SKIN},
};
const int kRows = static_cast<int>(sizeof(kIndex) / sizeof(kIndex[0]));

std::wstring Lower(const wchar_t* s)
{
    std::wstring out(s);
    for (wchar_t& c : out)
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    return out;
}

int RowOf(const SObjectInfo& key)
{
    for (int i = 0; i < kRows; ++i)
        if (key.mType == kIndex[i].kind && Lower(kIndex[i].tag) == key.mName.c_str()) return i;
    return -1;
}

std::string Narrow(const wchar_t* s)
{
    std::string out;
    for (; s && *s; ++s) out += static_cast<char>(*s);
    return out;
}

void Destroy(IObject* obj)
{
    if (IObjRef* ref = dynamic_cast<IObjRef*>(obj)) ref->Release();
    else delete obj;
}

// A registry that keeps what it was asked to register, in order.
class RecordingFactoryMgr : public SObjectFactoryMgr
{
public:
    struct Call
    {
        SObjectInfo key;
        std::wstring base;
        bool replace;
        std::unique_ptr<SObjectFactory> factory;
        bool answer;
    };
    std::vector<Call> calls;

    bool RegisterFactory(const SObjectFactory& factory, bool bReplace) override
    {
        const wchar_t* base = factory.BaseTypeName();
        calls.push_back(Call{factory.DescribeObject(), base ? base : L"", bReplace,
                             std::unique_ptr<SObjectFactory>(factory.CopyFactory()), false});
        calls.back().answer = SObjectFactoryMgr::RegisterFactory(factory, bReplace);
        return calls.back().answer;
    }
};

} // namespace

TEST(ControlRegistration, EveryRowIsRegisteredInIndexOrderWithItsIdentity)
{
    RecordingFactoryMgr mgr;
    RegisterProgramControls(&mgr);
    // One registration a row, row i by call i: a missing, extra or misplaced row fails here.
    ASSERT_EQ(static_cast<size_t>(kRows), mgr.calls.size()) << "registrations";
    for (int row = 0; row < kRows; ++row)
    {
        const RecordingFactoryMgr::Call& call = mgr.calls[static_cast<size_t>(row)];
        const std::string name = Narrow(call.key.mName.c_str());
        SCOPED_TRACE("row " + std::to_string(row + 1) + " (" + Narrow(kIndex[row].tag) + "), registered as " + name);
        // The key: the tag in lower case and the row's kind.
        EXPECT_EQ(Lower(kIndex[row].tag), std::wstring(call.key.mName.c_str()));
        EXPECT_EQ(kIndex[row].kind, call.key.mType);
        EXPECT_EQ(row, RowOf(call.key));
        EXPECT_FALSE(call.replace);
        EXPECT_TRUE(call.answer);
        EXPECT_EQ(std::wstring(kIndex[row].base), call.base);

        // The object made by the factory, and by a copy of it, carries the row's identity.
        std::unique_ptr<SObjectFactory> copy(call.factory->CopyFactory());
        IObject* a = call.factory->MakeObject();
        IObject* b = copy->MakeObject();
        ASSERT_TRUE(a && b);
        EXPECT_NE(a, b);
        EXPECT_STREQ(kIndex[row].tag, a->GetTypeName());
        EXPECT_STREQ(kIndex[row].tag, b->GetTypeName());
        EXPECT_EQ(kIndex[row].kind, a->GetObjectKind());
        EXPECT_TRUE(a->IsOfType(kIndex[row].tag));
        EXPECT_TRUE(a->IsOfType(kIndex[row].base)) << "not of its base type";
        // Type names compare exactly, letter case included.
        std::wstring upper(kIndex[row].tag);
        for (wchar_t& c : upper) c = static_cast<wchar_t>(towupper(c));
        EXPECT_FALSE(a->IsOfType(upper.c_str())) << "takes its type name in other capitals";
        EXPECT_TRUE(copy->DescribeObject() == call.key);
        EXPECT_STREQ(call.base.c_str(), copy->BaseTypeName());
        Destroy(a);
        Destroy(b);
    }
    // A second registration keeps the first: every row answers false.
    const size_t count = mgr.GetFactoryCount(), first = mgr.calls.size();
    RegisterProgramControls(&mgr);
    EXPECT_EQ(count, mgr.GetFactoryCount());
    ASSERT_EQ(2 * first, mgr.calls.size());
    for (size_t i = first; i < mgr.calls.size(); ++i) EXPECT_FALSE(mgr.calls[i].answer) << Narrow(mgr.calls[i].key.mName.c_str());
}

class ControlRegistrationInApp : public ControlsFixture
{
};

TEST_F(ControlRegistrationInApp, TagsCreateTheirClassesInAnyCaseAndBaseChainsReachTheToolkit)
{
    for (const IndexRow& row : kIndex)
    {
        const SObjectInfo key(Lower(row.tag).c_str(), row.kind);
        const std::string name = Narrow(row.tag);
        ASSERT_TRUE(m_core->HasFactory(key)) << name << " is not registered";
        // The base type is registered (toolkit or index) and the chain ends at a root.
        SObjectInfo base = m_core->BaseObjectInfo(key);
        EXPECT_EQ(Lower(row.base), std::wstring(base.mName.c_str())) << name;
        EXPECT_TRUE(m_core->HasFactory(SObjectInfo(row.base, row.kind))) << name << ": base not registered";
        int steps = 0;
        while (base.IsValid() && ++steps < 10) base = m_core->BaseObjectInfo(base);
        EXPECT_LT(steps, 10) << name;
        if (row.kind != OT_WINDOW) continue;
        // The tag in upper case creates the same class.
        std::wstring upper(row.tag);
        for (wchar_t& c : upper) c = static_cast<wchar_t>(towupper(c));
        IObject* obj = m_core->CreateObject(SObjectInfo(upper.c_str(), OT_WINDOW));
        ASSERT_TRUE(obj != nullptr) << name;
        EXPECT_STREQ(row.tag, obj->GetTypeName());
        Destroy(obj);
        // Created for a layout, a control whose base chain reaches the toolkit's button carries
        // the class defaults of "button" (the "normalbtn" style: text format 0x25, white text);
        // the others carry none.
        bool buttonBased = false;
        int depth = 0;
        for (SObjectInfo b = m_core->BaseObjectInfo(key); b.IsValid() && ++depth < 10; b = m_core->BaseObjectInfo(b))
            if (std::wstring(b.mName.c_str()) == L"button") buttonBased = true;
        SWindow* wnd = m_app->CreateWindowByName(upper.c_str());
        ASSERT_TRUE(wnd != nullptr) << name;
        const bool normalbtn = wnd->GetStyle().m_nTextMode == 0x25 && wnd->GetStyle().m_crText[0] == 0xFFFFFFFF;
        EXPECT_EQ(buttonBased, normalbtn) << name;
        wnd->Release();
    }
    // The skin is no control, and the slider without a factory creates nothing.
    EXPECT_TRUE(m_core->CreateObject(SObjectInfo(L"vscrollbar", OT_WINDOW)) == nullptr);
    EXPECT_TRUE(m_core->CreateObject(SObjectInfo(L"triangleSlider", OT_WINDOW)) == nullptr);
}

// The events the library's controls raise, by number and name as subscribers outside the program
// know them: each control has its event registered under that id and name, and the event object
// answers the same.
TEST_F(ControlRegistrationInApp, ControlEventsCarryTheirIdsAndNames)
{
    const struct
    {
        const wchar_t* tag; // a control that raises the event
        int id;
        const wchar_t* name;
        std::function<EventArgs*()> make;
    } events[] = {
        {L"slider", 17000, L"on_slider_pos", [] { return new EventSliderPos(); }},
        {L"roundThumbSlider", 17000, L"on_slider_pos", [] { return new EventSliderPos(); }},
        {L"freqSlider", 17000, L"on_slider_pos", [] { return new EventSliderPos(); }},
        {L"edit2", 10001000, L"on_edit_valuechanging", [] { return new EventEditValueChanging(); }},
        {L"listviewex", 10001001, L"on_listview_mousewheel", [] { return new EventListViewMouseWheel(); }},
        {L"moveThumb", 29100, L"on_thumb_moving", [] { return new EventThumbMoving(); }},
    };
    for (const auto& e : events)
    {
        const std::string what = Narrow(e.tag) + " / " + Narrow(e.name);
        SWindow* wnd = m_app->CreateWindowByName(e.tag);
        ASSERT_TRUE(wnd != nullptr) << what;
        EXPECT_TRUE(wnd->GetEventSet()->IsEventRegistered(e.id)) << what;
        EXPECT_STREQ(e.name, wnd->GetEventSet()->GetEventName(e.id).c_str()) << what;
        wnd->Release();

        SAutoRefPtr<EventArgs> evt;
        evt.Attach(e.make());
        EXPECT_EQ(e.id, evt->GetObjectId()) << what;
        EXPECT_STREQ(e.name, evt->GetTypeName()) << what;
        EXPECT_STREQ(e.name, evt->GetObjectName()) << what;
        EXPECT_TRUE(evt->IsOfType(e.name)) << what;
        EXPECT_TRUE(evt->IsOfType(L"eventargs")) << what;
        EXPECT_EQ(-1, evt->GetObjectKind()) << what;
    }
}
