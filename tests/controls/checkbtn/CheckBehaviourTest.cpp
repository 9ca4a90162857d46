// How the check and radio button family behaves: identity, attributes (values, result codes,
// defaults, order), real mouse and key input, and the per-state texts, tips and text colours
// across checking and a language switch.
#include "CheckFamilyFixture.h"

#include "checks/SCheckBoxButton.h"
#include "checks/SCheckButton.h"
#include "checks/SCheckButtonEx.h"
#include "checks/SCommonGroupLinkCheckBox.h"
#include "checks/SFilterGroupLinkCheckBox.h"
#include "checks/SMuteCheckButton.h"
#include "checks/SRadioButton.h"
#include "checks/SRadioEx.h"

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace SOUI;

namespace {

// Wraps a newly made control in a unique_ptr whose deleter calls Release instead of delete. The
// control's reference is dropped when the pointer leaves scope, so each case can build a fresh
// control and throw it away.
template <class T> std::unique_ptr<T, void (*)(T*)> Make()
{
    return std::unique_ptr<T, void (*)(T*)>(new T(), [](T* p) { p->Release(); });
}

// Converts each wide character to a char one by one. This keeps only plain ASCII names readable,
// and it is used only to label failure messages.
std::string Narrow(const std::wstring& s)
{
    return std::string(s.begin(), s.end());
}

// An empty subclass, so these tests use CheckFamilyTest's helpers (Host, Click, Press, Release,
// Key, MoveTo, DoubleClick) under their own suite name.
class CheckBehaviourTest : public CheckFamilyTest
{
};

// For each of the eight classes, the test checks the exact type name, the object kind and
// IsOfType. The "yes" list holds the class's own name and the names it shares with the family. The
// "no" list holds near misses: another letter case ("Checkbtn", "RADIOBTN"), a sibling ("radio"
// for a check button, "radiobtn" for radioex) or another spelling ("filterGroupLinkCheck"). This
// shows that type tests match the exact string.
TEST_F(CheckBehaviourTest, TypeNamesAndTypeTests)
{
    struct Case
    {
        IObject* obj;
        const wchar_t* name;
        std::vector<const wchar_t*> yes, no;
    };
    // The unique_ptrs keep the eight controls alive to the end of the test. The Case table only
    // borrows raw pointers to them.
    auto check = Make<SCheckButton>();
    auto radio = Make<SRadioButton>();
    auto box = Make<SCheckBoxButton>();
    auto common = Make<SCommonGroupLinkCheckBox>();
    auto filter = Make<SFilterGroupLinkCheckBox>();
    auto ex = Make<SCheckButtonEx>();
    auto mute = Make<SMuteCheckButton>();
    auto circle = Make<SRadioEx>();
    const Case cases[] = {
        {check.get(), L"checkbtn", {L"checkbtn", L"check", L"window"}, {L"Checkbtn", L"radio", L"button"}},
        {radio.get(), L"radiobtn", {L"radiobtn", L"radio", L"window"}, {L"check", L"checkbtn", L"RADIOBTN"}},
        {box.get(), L"checkboxbtn", {L"checkboxbtn", L"checkbtn", L"check", L"window"}, {L"radio"}},
        {common.get(), L"commonGroupLinkCheckBox",
         {L"commonGroupLinkCheckBox", L"checkbtn", L"check", L"window"}, {L"commongrouplinkcheckbox"}},
        {filter.get(), L"filterGropLinkCheck", {L"filterGropLinkCheck", L"checkbtn", L"check", L"window"},
         {L"filterGroupLinkCheck"}},
        {ex.get(), L"checkbtnex", {L"checkbtnex", L"checkbtn", L"check", L"window"}, {L"checkboxbtn"}},
        {mute.get(), L"mutecheckbtn", {L"mutecheckbtn", L"checkbtn", L"check", L"window"}, {L"radio"}},
        {circle.get(), L"radioex", {L"radioex", L"radio", L"window"}, {L"radiobtn", L"check"}},
    };
    for (const Case& k : cases)
    {
        EXPECT_STREQ(k.name, k.obj->GetTypeName());
        // All eight classes are expected to report the same object kind, 1.
        EXPECT_EQ(1, k.obj->GetObjectKind());
        for (const wchar_t* t : k.yes) EXPECT_TRUE(k.obj->IsOfType(t)) << Narrow(k.name) << " is " << Narrow(t);
        for (const wchar_t* t : k.no) EXPECT_FALSE(k.obj->IsOfType(t)) << Narrow(k.name) << " is not " << Narrow(t);
    }
}

// Builds a fresh T outside any host and compares its painting and behaviour fields with the
// defaults the family shares. Only the background and top border colour lists differ between
// classes, so the caller passes those in. SCOPED_TRACE tags each failure with the class label.
template <class T> void ExpectButtonDefaults(const ColorList& bkgnd, const ColorList& top, const char* what)
{
    SCOPED_TRACE(what);
    auto c = Make<T>();
    EXPECT_EQ(0, c->m_bMultiTip);
    EXPECT_EQ(0, c->m_bMultiText);
    EXPECT_EQ(0, c->m_bMultiColor);
    EXPECT_EQ(CR_INVALID, c->m_crText1);
    EXPECT_EQ(CR_INVALID, c->m_crText2);
    EXPECT_EQ(0, c->m_nAutoCheck);
    EXPECT_EQ(2, c->m_nBorderSize);
    EXPECT_EQ(bkgnd, c->m_vecBkgndColors);
    EXPECT_EQ(top, c->m_vecTopBorderColors);
    EXPECT_TRUE(c->m_vecRightBottomBorderColors.empty());
    EXPECT_EQ(0, c->m_bShowArrow);
    EXPECT_EQ(0xFFFFFFFFu, c->m_crArrowBkgnd);
    EXPECT_EQ(7, c->m_nOffsetRight);
    EXPECT_EQ(5, c->m_nOffsetBottom);
    EXPECT_EQ(DT_CENTER, c->GetStyle().m_nAlign);
    EXPECT_TRUE(c->IsFocusable());
    EXPECT_FALSE(c->IsChecked());
    EXPECT_TRUE(c->GetWindowText().IsEmpty());
}

TEST_F(CheckBehaviourTest, Defaults)
{
    const ColorList checkBk = {0xFF5F5F5F, 0xFFEEBD6B, 0xFFCD7B00, 0xFF5F5F5F,
                               0xFFCD7B00, 0xFFCD7B00, 0xFFCD7B00, 0xFFCD7B00};
    const ColorList checkTop = {0xFFB7B7B7, 0xFFB7B7B7, 0xFFF4C561, 0xFFB7B7B7,
                                0xFFF4C561, 0xFFF4C561, 0xFFF4C561, 0xFFF4C561};
    // The radio lists match the check lists except in the last entry, index 7. There the radio
    // repeats its first entry: 0xFF5F5F5F for the background and 0xFFB7B7B7 for the top border.
    ColorList radioBk = checkBk, radioTop = checkTop;
    radioBk[7] = 0xFF5F5F5F;
    radioTop[7] = 0xFFB7B7B7;
    ExpectButtonDefaults<SCheckButton>(checkBk, checkTop, "checkbtn");
    ExpectButtonDefaults<SRadioButton>(radioBk, radioTop, "radiobtn");
    ExpectButtonDefaults<SCheckBoxButton>(checkBk, checkTop, "checkboxbtn");
    ExpectButtonDefaults<SCommonGroupLinkCheckBox>(checkBk, checkTop, "commonGroupLinkCheckBox");
    ExpectButtonDefaults<SFilterGroupLinkCheckBox>(checkBk, checkTop, "filterGropLinkCheck");
    ExpectButtonDefaults<SCheckButtonEx>(checkBk, checkTop, "checkbtnex");
    ExpectButtonDefaults<SMuteCheckButton>(checkBk, checkTop, "mutecheckbtn");

    // Fields only the variants have: the group link boxes default to a 14x14 box with link border
    // 3, and SRadioEx defaults to a 12x12 circle.
    auto common = Make<SCommonGroupLinkCheckBox>();
    EXPECT_EQ(14, common->m_szBox.cx);
    EXPECT_EQ(14, common->m_szBox.cy);
    EXPECT_EQ(3, common->m_nLinkBorderSize);
    auto circle = Make<SRadioEx>();
    EXPECT_EQ(12, circle->m_szCircle.cx);
    EXPECT_EQ(12, circle->m_szCircle.cy);

    // In a host: the built-in box image as state skin, no focus skin, the text over the whole
    // client rectangle; the desired size is the image's, or the text's without a skin.
    auto host = Host(L"<checkbtn name='a' pos='0,0' size='80,30'/><radiobtn name='b' pos='0,40' size='80,30'/>"
                     L"<checkbtn name='t' pos='0,80' skin=''>Some text</checkbtn>");
    // Both built-in box images measure 16x16. So the content size is 16x16 even though the layout
    // gives each control 80x30. The expected skin name is picked by IsOfType("radio").
    for (const wchar_t* name : {L"a", L"b"})
    {
        SWindow* w = host->FindChildByName(name);
        ASSERT_TRUE(w);
        ASSERT_TRUE(w->GetBkgndSkin());
        EXPECT_EQ(w->IsOfType(L"radio") ? SStringW(L"_skin.sys.radio") : SStringW(L"_skin.sys.checkbox"),
                  w->GetBkgndSkin()->GetName());
        RECT area, client = w->GetClientRect();
        w->GetTextArea(&area);
        EXPECT_TRUE(EqualRect(&area, &client));
        SIZE sz = {0, 0};
        w->MeasureContentSize(&sz, -1);
        EXPECT_EQ(16, sz.cx);
        EXPECT_EQ(16, sz.cy);
    }
    // skin='' leaves "t" with no background skin. It has no size attribute, so its window width is
    // expected to equal the measured text width. The bounds 30 and 8 only show that some real text
    // was measured.
    SWindow* t = host->FindChildByName(L"t");
    ASSERT_TRUE(t && !t->GetBkgndSkin());
    SIZE text = {0, 0};
    t->MeasureContentSize(&text, -1);
    EXPECT_GT(text.cx, 30);
    EXPECT_GT(text.cy, 8);
    const RECT rc = t->GetWindowRect();
    EXPECT_EQ(text.cx, rc.right - rc.left);
}

// One attribute set on a fresh control: the result code and the field it leaves.
struct AttrCase
{
    const wchar_t* name;
    const wchar_t* value;
    HRESULT hr;
    // Predicate run on the control after SetAttribute; true when the field or visible value the
    // case expects is in place.
    std::function<bool(SCheckButton*)> holds;
    const char* what;
};

TEST_F(CheckBehaviourTest, AttributeValuesAndResultCodes)
{
    // Read from a throwaway control so the "empty" and "commas" rows can show that such lists
    // leave the default colours untouched. The vector is copied before the temporary control is
    // released at the end of the statement.
    const ColorList defaultBk = Make<SCheckButton>()->m_vecBkgndColors;
    // Each row expects a result code and a field value. Worked values from the table: autoCheck
    // "0x10" gives 16, and "true" gives 0. Multitip is off only for exactly "0"; "00", "" and
    // "false" turn it on. showArrow is off for "FALSE" and "0". Colours are stored with red in the
    // low byte and 0xFF on top, so "#ff0000" gives 0xFF0000FF and rgb(1,2,3) gives 0xFF030201. An
    // empty arrowBkgnd is the one row expected to return E_FAIL, keeping 0xFFFFFFFF.
    const AttrCase cases[] = {
        {L"autoCheck", L"1", S_OK, [](SCheckButton* c) { return c->m_nAutoCheck == 1; }, "on"},
        {L"autoCheck", L"true", S_OK, [](SCheckButton* c) { return c->m_nAutoCheck == 0; }, "a word is 0"},
        {L"AUTOCHECK", L"0x1", S_OK, [](SCheckButton* c) { return c->m_nAutoCheck == 1; }, "hex, any case"},
        {L"autoCheck", L"0x10", S_OK, [](SCheckButton* c) { return c->m_nAutoCheck == 16; }, "hex 16"},
        {L"multitip", L"false", S_FALSE, [](SCheckButton* c) { return c->m_bMultiTip == 1; }, "false is on"},
        {L"multitip", L"", S_FALSE, [](SCheckButton* c) { return c->m_bMultiTip == 1; }, "empty is on"},
        {L"multitip", L"0", S_FALSE, [](SCheckButton* c) { return c->m_bMultiTip == 0; }, "only 0 is off"},
        {L"multitip", L"00", S_FALSE, [](SCheckButton* c) { return c->m_bMultiTip == 1; }, "00 is on"},
        {L"multitext", L"FALSE", S_FALSE, [](SCheckButton* c) { return c->m_bMultiText == 1; }, "FALSE is on"},
        {L"multitext", L"0", S_FALSE, [](SCheckButton* c) { return c->m_bMultiText == 0; }, "0 is off"},
        {L"multicolor", L"false", S_FALSE, [](SCheckButton* c) { return c->m_bMultiColor == 1; }, "false is on"},
        {L"multicolor", L"0", S_FALSE, [](SCheckButton* c) { return c->m_bMultiColor == 0; }, "0 is off"},
        {L"tip1", L"@string/title", S_FALSE,
         [](SCheckButton* c) { return c->m_strTip1.GetText() == L"Varnhold" && c->GetToolTipText().IsEmpty(); },
         "named string; the tooltip stays while multitip is off"},
        {L"text2", L"Two", S_FALSE,
         [](SCheckButton* c) { return c->m_strText2.GetText() == L"Two" && c->GetWindowText().IsEmpty(); },
         "the window text stays while multitext is off"},
        {L"colortext1", L"#ff0000", S_OK, [](SCheckButton* c) { return c->m_crText1 == 0xFF0000FF; }, "colour"},
        {L"colortext2", L"rgb(1,2,3)", S_OK, [](SCheckButton* c) { return c->m_crText2 == 0xFF030201; }, "rgb"},
        {L"colortext1", L"nonsense", S_OK, [](SCheckButton* c) { return c->m_crText1 == CR_INVALID; }, "no colour"},
        {L"borderSize", L"5", S_FALSE, [](SCheckButton* c) { return c->m_nBorderSize == 5; }, "number"},
        {L"borderSize", L"x", S_FALSE, [](SCheckButton* c) { return c->m_nBorderSize == 0; }, "no number is 0"},
        {L"bkgndColor", L"", S_FALSE, [&](SCheckButton* c) { return c->m_vecBkgndColors == defaultBk; }, "empty"},
        {L"bkgndColor", L",,", S_FALSE, [&](SCheckButton* c) { return c->m_vecBkgndColors == defaultBk; }, "commas"},
        {L"bkgndColor", L"#0000ff", S_FALSE,
         [](SCheckButton* c) { return c->m_vecBkgndColors == ColorList{0xFFFF0000}; }, "one colour"},
        {L"topBorderColor", L"#010203,#040506", S_FALSE,
         [](SCheckButton* c) { return c->m_vecTopBorderColors == ColorList({0xFF030201, 0xFF060504}); }, "two"},
        {L"rightbottomBorderColor", L"#ffffff", S_FALSE,
         [](SCheckButton* c) { return c->m_vecRightBottomBorderColors == ColorList{0xFFFFFFFF}; }, "one"},
        {L"showArrow", L"", S_FALSE, [](SCheckButton* c) { return c->m_bShowArrow == 1; }, "empty is on"},
        {L"showArrow", L"FALSE", S_FALSE, [](SCheckButton* c) { return c->m_bShowArrow == 0; }, "FALSE is off"},
        {L"showArrow", L"0", S_FALSE, [](SCheckButton* c) { return c->m_bShowArrow == 0; }, "0 is off"},
        {L"showArrow", L"yes", S_FALSE, [](SCheckButton* c) { return c->m_bShowArrow == 1; }, "a word is on"},
        {L"arrowBkgnd", L"", E_FAIL, [](SCheckButton* c) { return c->m_crArrowBkgnd == 0xFFFFFFFF; }, "refused"},
        {L"arrowBkgnd", L"#0000ff", S_FALSE, [](SCheckButton* c) { return c->m_crArrowBkgnd == 0xFFFF0000; }, "blue"},
        {L"offsetRight", L"0x4", S_FALSE, [](SCheckButton* c) { return c->m_nOffsetRight == 4; }, "hex"},
        {L"offsetBottom", L"-3", S_FALSE, [](SCheckButton* c) { return c->m_nOffsetBottom == -3; }, "negative"},
        {L"checked", L"false", S_OK, [](SCheckButton* c) { return !c->IsChecked(); }, "false unchecks"},
        {L"checked", L"1", S_OK, [](SCheckButton* c) { return !!c->IsChecked(); }, "1 checks"},
    };
    for (const AttrCase& k : cases)
    {
        auto c = Make<SCheckButton>();
        // For "checked" rows, the control is first put in the opposite state, so the predicate
        // proves the attribute changed it. For "false", !wcscmp gives 1, which checks the control
        // first; for "1" it unchecks it first.
        if (wcscmp(k.name, L"checked") == 0) c->SetCheck(!wcscmp(k.value, L"false"));
        // A fresh control per row, so no switch or text from one row affects the next.
        EXPECT_EQ(k.hr, c->SetAttribute(k.name, k.value)) << Narrow(k.name) << "=\"" << Narrow(k.value) << "\"";
        EXPECT_TRUE(k.holds(c.get())) << Narrow(k.name) << "=\"" << Narrow(k.value) << "\": " << k.what;
    }

    // The radio button reads the same attributes, but "checked" unchecks only with "0".
    auto radio = Make<SRadioButton>();
    // A fresh radio starts unchecked, so accepting "false" here actually checks it.
    EXPECT_EQ(S_OK, radio->SetAttribute(L"checked", L"false"));
    EXPECT_TRUE(radio->IsChecked());
    radio->SetAttribute(L"checked", L"0");
    EXPECT_FALSE(radio->IsChecked());
    EXPECT_EQ(E_FAIL, radio->SetAttribute(L"arrowBkgnd", L""));
    EXPECT_EQ(S_FALSE, radio->SetAttribute(L"multitip", L"false"));
    EXPECT_EQ(1, radio->m_bMultiTip);

    // The variants' own attributes.
    struct BoxCase
    {
        const wchar_t* name;
        const wchar_t* value;
        int cx, cy, link;
    };
    // Parsing of the box variants. "20" sets only cx and leaves cy at 14. "16 ,9" stops at the
    // space and takes 16, with cy staying 14. "abc" and "" leave 14x14. linkBorderSize "x" gives
    // 0, while "0x4" gives 4. A link of 3 means the default is untouched.
    const BoxCase boxes[] = {
        {L"boxSize", L"20,10", 20, 10, 3}, {L"boxSize", L"20", 20, 14, 3},   {L"boxSize", L"abc", 14, 14, 3},
        {L"boxSize", L"", 14, 14, 3},      {L"BOXSIZE", L"16 ,9", 16, 14, 3}, {L"linkBorderSize", L"0x4", 14, 14, 4},
        {L"linkBorderSize", L"x", 14, 14, 0},
    };
    for (const BoxCase& k : boxes)
    {
        auto common = Make<SCommonGroupLinkCheckBox>();
        auto filter = Make<SFilterGroupLinkCheckBox>();
        // Both group link variants run through the same base pointer, so each row checks the
        // parsing they share in SGroupLinkCheckBase.
        for (SGroupLinkCheckBase* c : {static_cast<SGroupLinkCheckBase*>(common.get()),
                                       static_cast<SGroupLinkCheckBase*>(filter.get())})
        {
            EXPECT_EQ(S_FALSE, c->SetAttribute(k.name, k.value));
            EXPECT_EQ(k.cx, c->m_szBox.cx) << Narrow(k.name) << "=" << Narrow(k.value);
            EXPECT_EQ(k.cy, c->m_szBox.cy) << Narrow(k.name) << "=" << Narrow(k.value);
            EXPECT_EQ(k.link, c->m_nLinkBorderSize) << Narrow(k.name) << "=" << Narrow(k.value);
        }
    }
    // A leading space is accepted (" 8,9" gives 8x9). A space before the comma stops at the first
    // number ("5 ,7" gives 5 with cy default 12). Numbers after the second are ignored ("7,8,9"
    // gives 7x8). The third column is not read for circles.
    const BoxCase circles[] = {
        {L"circleSize", L"20,10", 20, 10, 0}, {L"circleSize", L" 8,9", 8, 9, 0}, {L"circleSize", L"5 ,7", 5, 12, 0},
        {L"circleSize", L"abc", 12, 12, 0},   {L"circleSize", L"7,8,9", 7, 8, 0},
    };
    for (const BoxCase& k : circles)
    {
        auto c = Make<SRadioEx>();
        EXPECT_EQ(S_FALSE, c->SetAttribute(k.name, k.value));
        EXPECT_EQ(k.cx, c->m_szCircle.cx) << Narrow(k.value);
        EXPECT_EQ(k.cy, c->m_szCircle.cy) << Narrow(k.value);
    }
    // SRadioEx follows the radio rule: "false" checks it.
    auto circle = Make<SRadioEx>();
    circle->SetAttribute(L"checked", L"false");
    EXPECT_TRUE(circle->IsChecked());
    // The painting attributes of the check button are taken (and ignored) by the variants.
    auto mute = Make<SMuteCheckButton>();
    EXPECT_EQ(S_FALSE, mute->SetAttribute(L"bkgndColor", L"#ff0000"));
    EXPECT_EQ(S_FALSE, mute->SetAttribute(L"showArrow", L"1"));
}

// The shown tip, text and normal text colour of a control after some attributes.
struct Shown
{
    std::wstring tip, text;
    COLORREF colour;
    // Compares all three parts, so one EXPECT_TRUE can check a whole result.
    bool operator==(const Shown& o) const { return tip == o.tip && text == o.text && colour == o.colour; }
};

// Starts from a fresh SCheckButton whose style colour is set to #123456, stored as 0xFF563412 with
// its bytes reversed. It then applies the pairs in the given order and reports the tooltip, the
// window text and the style's first text colour.
Shown Apply(const std::vector<std::pair<std::wstring, std::wstring>>& attrs)
{
    auto c = Make<SCheckButton>();
    c->SetAttribute(L"colorText", L"#123456", TRUE);
    for (const auto& a : attrs) c->SetAttribute(a.first.c_str(), a.second.c_str(), TRUE);
    return Shown{c->GetToolTipText().c_str(), c->GetWindowText().c_str(), c->GetStyle().m_crText[0]};
}

// Checks that what is shown depends only on the final set of attributes, not on the order in which
// they arrive.
TEST_F(CheckBehaviourTest, PerStateAttributesInAnyOrderShowTheSame)
{
    for (const wchar_t* checked : {L"1", L"0"})
    {
        const bool on = wcscmp(checked, L"1") == 0;
        // Checked shows the "2" values and unchecked the "1" values. "#00ff00" is 0xFF00FF00, and
        // "#ff0000" is 0xFF0000FF.
        const Shown want = {on ? L"tip two" : L"tip one", on ? L"text two" : L"text one",
                            on ? 0xFF00FF00u : 0xFF0000FFu};
        std::vector<std::pair<std::wstring, std::wstring>> attrs = {
            {L"checked", checked},     {L"multitip", L"1"},     {L"tip1", L"tip one"},
            {L"tip2", L"tip two"},     {L"multitext", L"true"}, {L"text1", L"text one"},
            {L"text2", L"text two"},   {L"multicolor", L"1"},   {L"colortext1", L"#ff0000"},
            {L"colortext2", L"#00ff00"}};
        // Every order of one switch with its two values and "checked"...
        for (size_t first : {1u, 4u, 7u})
        {
            // first is 1, 4 or 7: the index of the multitip, multitext or multicolor switch in
            // attrs. It is followed by its two values, so four holds "checked", one switch and
            // that switch's pair.
            std::vector<std::pair<std::wstring, std::wstring>> four = {attrs[0], attrs[first], attrs[first + 1],
                                                                       attrs[first + 2]};
            // Sorting first makes next_permutation run through all 4! = 24 orders. Each order
            // checks only the field its switch governs, because the other switches are absent.
            std::sort(four.begin(), four.end());
            do
            {
                const Shown got = Apply(four);
                if (first == 1) EXPECT_EQ(want.tip, got.tip);
                if (first == 4) EXPECT_EQ(want.text, got.text);
                if (first == 7) EXPECT_EQ(want.colour, got.colour);
            } while (std::next_permutation(four.begin(), four.end()));
        }
        // ...and shuffles of all ten.
        std::mt19937 rng(20240611);
        // A fixed seed makes the 200 shuffles the same on every run, so the failing shuffle index
        // in the message can be reproduced.
        for (int i = 0; i < 200; ++i)
        {
            std::shuffle(attrs.begin(), attrs.end(), rng);
            EXPECT_TRUE(want == Apply(attrs)) << "checked=" << Narrow(checked) << ", shuffle " << i;
        }
    }
    // Without colortext the style's own colour stays in force, checked or not.
    EXPECT_EQ(0xFF563412u, Apply({{L"multicolor", L"1"}}).colour);
    // Even checked, with multicolor on and only colortext1 given, the colour stays the 0xFF563412
    // set by colorText.
    EXPECT_EQ(0xFF563412u, Apply({{L"checked", L"1"}, {L"multicolor", L"1"}, {L"colortext1", L"#ff0000"}}).colour);
    // Turning a switch off leaves what it last showed.
    EXPECT_EQ(L"one", Apply({{L"multitext", L"1"}, {L"text1", L"one"}, {L"multitext", L"0"}, {L"text1", L"two"}}).text);
}

// Each row gives attributes, an input sequence, the expected final check state and the number of
// command events. Release point (150,10) lies beyond the 60-pixel-wide control, so that press is
// cancelled. Moving out and back in before releasing still counts as a click. A double click has
// two releases inside, so it toggles twice and raises two commands. With autoCheck off, or set to
// a word (which parses as 0), clicks and space raise a command but leave the state unchanged.
TEST_F(CheckBehaviourTest, CheckButtonInput)
{
    struct Case
    {
        const char* what;
        const wchar_t* attrs;
        std::function<void(SHostWnd&, SWindow*)> act;
        bool checked;
        int commands;
    };
    const Case cases[] = {
        {"click", L"autoCheck='1'", [](SHostWnd& h, SWindow* w) { Click(h, w); }, true, 1},
        {"two clicks", L"autoCheck='1'", [](SHostWnd& h, SWindow* w) { Click(h, w), Click(h, w); }, false, 2},
        {"released outside", L"autoCheck='1'",
         [](SHostWnd& h, SWindow* w) { Press(h, w), Release(h, w, 150, 10); }, false, 0},
        {"released back inside", L"autoCheck='1'",
         [](SHostWnd& h, SWindow* w) { Press(h, w), MoveTo(h, w, 150, 10), Release(h, w, 5, 5); }, true, 1},
        {"space", L"autoCheck='1'", [](SHostWnd& h, SWindow* w) { w->SetFocus(), Key(h, VK_SPACE); }, true, 1},
        {"double click toggles on each release", L"autoCheck='1'",
         [](SHostWnd& h, SWindow* w) { DoubleClick(h, w); }, false, 2},
        {"double click from checked", L"autoCheck='1' checked='1'",
         [](SHostWnd& h, SWindow* w) { DoubleClick(h, w); }, true, 2},
        {"other keys do nothing", L"autoCheck='1'",
         [](SHostWnd& h, SWindow* w) { w->SetFocus(), Key(h, VK_RETURN), Key(h, 'A'); }, false, 0},
        {"disabled", L"autoCheck='1'",
         [](SHostWnd& h, SWindow* w) { w->SetFocus(), w->EnableWindow(FALSE), Click(h, w), Key(h, VK_SPACE); },
         false, 0},
        {"autoCheck off: click", L"", [](SHostWnd& h, SWindow* w) { Click(h, w); }, false, 1},
        {"autoCheck off: space", L"autoCheck='0'", [](SHostWnd& h, SWindow* w) { w->SetFocus(), Key(h, VK_SPACE); },
         false, 1},
        {"autoCheck word", L"autoCheck='true'", [](SHostWnd& h, SWindow* w) { Click(h, w); }, false, 1},
    };
    // Every tag is run through every row, each in its own fresh host.
    for (const wchar_t* tag : {L"checkbtn", L"checkboxbtn", L"checkbtnex", L"mutecheckbtn", L"commonGroupLinkCheckBox",
                               L"filterGropLinkCheck"})
        for (const Case& k : cases)
        {
            SCOPED_TRACE(Narrow(tag) + ": " + k.what);
            auto host = Host(std::wstring(L"<") + tag + L" name='c' pos='10,10' size='60,40' " + k.attrs + L"/>");
            SWindow* c = host->FindChildByName(L"c");
            ASSERT_TRUE(c);
            // Subscribed before the action, so the count holds only the commands this row's input
            // causes.
            CmdCounter cmds;
            cmds.Watch(c);
            k.act(*host, c);
            EXPECT_EQ(k.checked, !!c->IsChecked());
            EXPECT_EQ(k.commands, cmds.count);
            // No sequence, cancelled or disabled ones included, may leave the control in the
            // pushed-down state.
            EXPECT_FALSE(c->GetState() & WndState_PushDown);
        }
}

TEST_F(CheckBehaviourTest, RadioButtonInputAndGroup)
{
    // The steps below run in order on one host and build on each other's focus and check states.
    // "grp" holds r1 (checked at start), r2 and r3, all with autoCheck. The second window holds
    // "off", which has no autoCheck, and "plain", which has the style class.
    auto host = Host(L"<window name='grp' pos='0,0' size='300,60'>"
                     L"<radiobtn name='r1' pos='0,0' size='60,30' autoCheck='1' checked='1'/>"
                     L"<radiobtn name='r2' pos='70,0' size='60,30' autoCheck='1'/>"
                     L"<radiobtn name='r3' pos='140,0' size='60,30' autoCheck='1'/></window>"
                     L"<window pos='0,100' size='300,60'>"
                     L"<radiobtn name='off' pos='0,0' size='60,30'/>"
                     L"<radiobtn name='plain' pos='70,0' size='60,30' class='cls_common_radiobtn'/></window>");
    SWindow* r1 = host->FindChildByName(L"r1");
    SWindow* r2 = host->FindChildByName(L"r2");
    SWindow* r3 = host->FindChildByName(L"r3");
    SWindow* off = host->FindChildByName(L"off");
    SWindow* plain = host->FindChildByName(L"plain");
    ASSERT_TRUE(r1 && r2 && r3 && off && plain);
    CmdCounter cmds2;
    cmds2.Watch(r2);
    // Concatenates the numbers of the checked radios in "grp". For example "2" when only r2 is
    // checked, or "" when none is.
    auto checkedOnes = [&]() {
        return std::string(r1->IsChecked() ? "1" : "") + (r2->IsChecked() ? "2" : "") + (r3->IsChecked() ? "3" : "");
    };

    // A click checks it and unchecks the group's other one; a second click leaves it checked.
    Click(*host, r2);
    EXPECT_EQ("2", checkedOnes());
    // The command fires on each click, even when the radio is already checked (1 after the first
    // click, 2 after the second).
    EXPECT_EQ(1, cmds2.count);
    Click(*host, r2);
    EXPECT_EQ("2", checkedOnes());
    EXPECT_EQ(2, cmds2.count);
    // A cancelled click (pressed, released outside) checks nothing, though the press focused it.
    Press(*host, r3);
    EXPECT_TRUE(r3->IsFocused());
    // (100,200) relative to r3 lies outside it, so the press is cancelled.
    Release(*host, r3, 100, 200);
    EXPECT_EQ("2", checkedOnes());
    // The space key checks nothing.
    Key(*host, VK_SPACE);
    // r3 still holds the focus from the cancelled press, so this space went to r3.
    EXPECT_EQ("2", checkedOnes());
    // A click while it has the focus checks it.
    Click(*host, r3);
    EXPECT_EQ("3", checkedOnes());
    // Without autoCheck neither a click nor the focus checks it.
    Click(*host, off);
    EXPECT_FALSE(off->IsChecked());
    EXPECT_TRUE(off->IsFocused());
    // The focus reaching a radio button from the keyboard checks it (Tab from "off" passes the
    // unfocusable "plain" and wraps round to "r1").
    Key(*host, VK_TAB);
    EXPECT_TRUE(r1->IsFocused());
    EXPECT_EQ("1", checkedOnes());
    // So does the focus set by code.
    r2->SetFocus();
    // r1 loses its check here, so focus from code also keeps one radio checked per group.
    EXPECT_EQ("2", checkedOnes());
    // The program's style class: autoCheck on, not focusable; a cancelled click checks nothing,
    // a click checks it.
    Press(*host, plain);
    Release(*host, plain, 200, 10);
    EXPECT_FALSE(plain->IsChecked());
    Click(*host, plain);
    EXPECT_TRUE(plain->IsChecked());
    // A disabled radio button takes no click.
    r3->EnableWindow(FALSE);
    Click(*host, r3);
    EXPECT_EQ("2", checkedOnes());
}

TEST_F(CheckBehaviourTest, TextsTipsAndColoursFollowTheCheckedFlag)
{
    for (const wchar_t* tag : {L"checkbtn", L"radiobtn", L"checkbtnex"})
    {
        SCOPED_TRACE(Narrow(tag));
        // skin='' removes the box image. The control is built unchecked, so the "1" values of each
        // pair must show first.
        auto host = Host(std::wstring(L"<") + tag +
                         L" name='c' pos='10,10' size='80,30' skin='' autoCheck='1' colorText='#102030'"
                         L" multitip='1' tip1='first tip' tip2='@string/title' multitext='1' text1='Off' text2='On'"
                         L" multicolor='1' colortext1='#ff0000' colortext2='#00ff00'/>");
        SWindow* c = host->FindChildByName(L"c");
        ASSERT_TRUE(c);
        EXPECT_EQ(SStringW(L"first tip"), c->GetToolTipText());
        EXPECT_EQ(SStringW(L"Off"), c->GetWindowText());
        EXPECT_EQ(0xFF0000FFu, c->GetTextColor());
        c->SetCheck(TRUE);
        // tip2 is the named string "@string/title", which the attribute test also expects to
        // resolve to "Varnhold".
        EXPECT_EQ(SStringW(L"Varnhold"), c->GetToolTipText());
        EXPECT_EQ(SStringW(L"On"), c->GetWindowText());
        EXPECT_EQ(0xFF00FF00u, c->GetTextColor());
        if (c->IsOfType(L"radio")) continue; // nothing the user does unchecks a radio button
        Click(*host, c);
        EXPECT_FALSE(c->IsChecked());
        EXPECT_EQ(SStringW(L"first tip"), c->GetToolTipText());
        EXPECT_EQ(SStringW(L"Off"), c->GetWindowText());
        EXPECT_EQ(0xFF0000FFu, c->GetTextColor());
        // Hover and press alone swap nothing; a pushed-state colour of the style wins while
        // checked.
        c->ModifyState(WndState_Hover, 0, TRUE);
        EXPECT_EQ(SStringW(L"Off"), c->GetWindowText());
        // "#0000ff" is stored as 0xFFFF0000. The check below expects this pushed-state colour, not
        // colortext2's green, once the control is checked again.
        c->SetAttribute(L"colorTextPush", L"#0000ff");
        c->SetCheck(TRUE);
        EXPECT_EQ(0xFFFF0000u, c->GetTextColor());
        // Turning the switches off leaves what is shown.
        c->SetAttribute(L"multitext", L"0");
        c->SetAttribute(L"multitip", L"0");
        c->SetCheck(FALSE);
        EXPECT_EQ(SStringW(L"On"), c->GetWindowText());
        EXPECT_EQ(SStringW(L"Varnhold"), c->GetToolTipText());
    }
}

TEST_F(CheckBehaviourTest, TextsAndTipsFollowALanguageSwitch)
{
    InstallLanguage(L"cn");
    // The cn language is installed before the host is built, so the texts are translated in the
    // "mainWindow" context as the controls load.
    auto host = Host(L"<window trCtx='mainWindow' pos='0,0' size='300,100'>"
                     L"<checkbtn name='c' pos='10,10' size='120,30' skin='' autoCheck='1'"
                     L" multitip='1' tip1='Start' tip2='Offline' multitext='1' text1='Offline' text2='Connected'/>"
                     L"<radiobtn name='r' pos='10,50' size='120,30' skin=''"
                     L" multitext='1' text1='Offline' text2='Connected'/></window>");
    SWindow* c = host->FindChildByName(L"c");
    SWindow* r = host->FindChildByName(L"r");
    ASSERT_TRUE(c && r);
    // Unchecked, the button shows the cn translation of text1 "Offline". After the click, the
    // tooltip shows the same string, because tip2 is also "Offline".
    EXPECT_EQ(SStringW(L"未联机"), c->GetWindowText());
    EXPECT_EQ(SStringW(L"开始升级"), c->GetToolTipText());
    Click(*host, c);
    EXPECT_EQ(SStringW(L"已连接"), c->GetWindowText());
    EXPECT_EQ(SStringW(L"未联机"), c->GetToolTipText());

    // The language message re-translates the stored texts and what is shown now.
    InstallLanguage(L"en");
    // The message is dispatched after the en table is installed. The checked button then shows
    // "Connected" with tip "Offline", and the unchecked radio shows "Offline". The stored
    // per-state texts (m_strTip1, m_strText2) are expected in English too.
    host->SDispatchMessage(UM_SETLANGUAGE);
    EXPECT_EQ(SStringW(L"Connected"), c->GetWindowText());
    EXPECT_EQ(SStringW(L"Offline"), c->GetToolTipText());
    EXPECT_EQ(SStringW(L"Offline"), r->GetWindowText());
    auto* btn = static_cast<SCheckButton*>(c);
    EXPECT_EQ(SStringW(L"Start"), btn->m_strTip1.GetText());
    EXPECT_EQ(SStringW(L"Connected"), btn->m_strText2.GetText());
    Click(*host, c);
    EXPECT_EQ(SStringW(L"Offline"), c->GetWindowText());
    EXPECT_EQ(SStringW(L"Start"), c->GetToolTipText());
    // r has no autoCheck, but SetCheck from code still checks it and swaps in its stored text2.
    r->SetCheck(TRUE);
    EXPECT_EQ(SStringW(L"Connected"), r->GetWindowText());

    // Back to cn: the unchecked button and the checked radio both show their current texts
    // translated again.
    InstallLanguage(L"cn");
    host->SDispatchMessage(UM_SETLANGUAGE);
    EXPECT_EQ(SStringW(L"未联机"), c->GetWindowText());
    EXPECT_EQ(SStringW(L"已连接"), r->GetWindowText());
}

} // namespace
