// Layout positions and sizes for XML snippets at scales 100, 150 and 200, attribute result
// codes and class defaults.
#include "UiFixture.h"

#include "SButton.h"
#include "SUiDef.h"

using namespace SOUI;

namespace {

class LayoutTest : public UiFixture
{
protected:
    // Looks up a named child and reports its rect. A missing name fails the expectation with that
    // name, and the all -1 rect then fails the caller's comparison instead of dereferencing null.
    RECT RectOf(SHostWnd* host, const wchar_t* name)
    {
        SWindow* w = host->FindChildByName(name);
        EXPECT_TRUE(w != nullptr) << name;
        return w ? w->GetWindowRect() : RECT{-1, -1, -1, -1};
    }
};

// One snippet, the window in it to measure, the scale to build at, and the rect that window must
// get in host pixels.
struct LayoutCase
{
    const wchar_t* body; // children of a 300 x 200 root
    const wchar_t* name;
    int scale;
    RECT expected;
};

// At 150 in the hbox case, a is 20dp = 30 wide and sits after its 10dp = 15 extend, giving 15..45.
// Its 15 px height is centred in 200, so the top is 92. Item c ends 5 short of 300, at 295. In the
// weighted hbox, weights 1 and 3 split 300 into 75 and 225.
TEST_F(LayoutTest, SnippetsLayOutAtEachScale)
{
    // Each worked number below is traced from the snippet to the expected rect. At 150, 5dp is 7.5
    // and the case wants 8, so the right edge is 300 - 8 = 292. In the "[" cases, 29dp is 43.5 at
    // 150 and 58 at 200, which gives the tops 44 and 58. With '[5,]0', b starts at the sibling's
    // right edge 30 plus 5, which is 35, and shares its top of 10.
    const LayoutCase cases[] = {
        // four-value pos: numbers from the near edge, negatives and -0 from the far edge
        {L"<window name='a' pos='5,3,-5,-7'/>", L"a", 100, {5, 3, 295, 193}},
        {L"<window name='a' pos='5,3,-5,-7'/>", L"a", 200, {5, 3, 295, 193}},
        {L"<window name='a' pos='5dp,10dp,-5dp,-50dp'/>", L"a", 150, {8, 15, 292, 125}},
        {L"<window name='a' pos='0,0,-0,-0'/>", L"a", 100, {0, 0, 300, 200}},
        // "[": after the previous sibling
        {L"<window size='-2,29dp'/><window name='b' pos='0,[0,-0,-0'/>", L"b", 100, {0, 29, 300, 200}},
        {L"<window size='-2,29dp'/><window name='b' pos='0,[0,-0,-0'/>", L"b", 150, {0, 44, 300, 200}},
        {L"<window size='-2,29dp'/><window name='b' pos='0,[0,-0,-0'/>", L"b", 200, {0, 58, 300, 200}},
        {L"<window pos='10,10' size='20,20'/><window name='b' pos='[5,]0' size='10,10'/>", L"b", 100, {35, 10, 45, 20}},
        // two-value pos with size; -2 fills, dp scales
        {L"<window name='a' pos='10,-35dp' size='-2,20dp'/>", L"a", 200, {10, 130, 300, 170}},
        {L"<window name='a' pos='%50,%25' size='10,10'/>", L"a", 100, {150, 50, 160, 60}},
        // hbox: weights share what is left, extends keep space, gravity centres across
        {L"<window name='box' size='-2,-2' layout='hbox' gravity='center'>"
         L"<window name='a' size='20dp,10dp' extend_left='10dp'/><window name='s' size='0,0' weight='1'/>"
         L"<window name='c' size='30,16' extend_right='5'/></window>",
         L"a", 150, {15, 92, 45, 107}},
        {L"<window name='box' size='-2,-2' layout='hbox' gravity='center'>"
         L"<window name='a' size='20dp,10dp' extend_left='10dp'/><window name='s' size='0,0' weight='1'/>"
         L"<window name='c' size='30,16' extend_right='5'/></window>",
         L"c", 150, {265, 92, 295, 108}},
        {L"<window size='-2,-2' layout='hbox'><window name='a' size='0,-2' weight='1'/><window name='b' size='0,-2' weight='3'/></window>",
         L"b", 100, {75, 0, 300, 200}},
        // vbox: spacers of weight 1 around fixed items; centred across
        {L"<window size='-2,-2' layout='vbox' gravity='center'><window size='0,0' weight='1'/>"
         L"<window name='a' size='100dp,20dp'/><window size='0,0' weight='1'/></window>",
         L"a", 100, {100, 90, 200, 110}},
        {L"<window size='-2,-2' layout='vbox' gravity='center'><window size='0,0' weight='1'/>"
         L"<window name='a' size='100dp,20dp'/><window size='0,0' weight='1'/></window>",
         L"a", 200, {50, 80, 250, 120}},
        {L"<window size='-2,-2' layout='vbox' interval='4'><window name='a' size='10,10'/><window name='b' size='10,10'/></window>",
         L"b", 100, {0, 14, 10, 24}},
        // padding moves children in; a hidden window with display='0' keeps its space
        {L"<window size='-2,-2' padding='10,20,10,20' layout='vbox'><window name='a' size='-2,10'/></window>", L"a", 100,
         {10, 20, 290, 30}},
        {L"<window size='-2,-2' layout='hbox'><window size='50,10' visible='0' display='0'/><window name='b' size='10,10'/></window>",
         L"b", 100, {50, 0, 60, 10}},
        {L"<window size='-2,-2' layout='hbox'><window size='50,10' visible='0'/><window name='b' size='10,10'/></window>",
         L"b", 100, {0, 0, 10, 10}},
        // wrap content of a box of children
        {L"<window name='w' pos='0,0' size='-1,-1' layout='hbox'><window size='10dp,5'/><window size='20,8' extend_left='2'/></window>",
         L"w", 200, {0, 0, 42, 8}},
    };
    // Each case builds and destroys its own host, so a scale or layout never carries into the next
    // case.
    for (const LayoutCase& c : cases)
    {
        SStringW xml;
        // The snippet goes inside a root of 300 by 200, which every expected rect assumes.
        xml.Format(L"<SOUI width='300' height='200'><root>%ls</root></SOUI>", c.body);
        std::unique_ptr<SHostWnd> host = MakeHost(xml, c.scale);
        RECT rc = RectOf(host.get(), c.name);
        // The case index comes from the pointer difference into the array, so a failure names its
        // row.
        EXPECT_TRUE(EqualRect(&rc, &c.expected))
            << "case " << (&c - cases) << " @" << c.scale << ": got " << rc.left << "," << rc.top << "," << rc.right << ","
            << rc.bottom << " want " << c.expected.left << "," << c.expected.top << "," << c.expected.right << ","
            << c.expected.bottom;
        host->DestroyWindow();
    }
}

TEST_F(LayoutTest, TextWrapsAtItsMaximumWidthAndAContentHostFollowsIt)
{
    // The host and root size to their content (-1), so the window's size follows the wrapped text
    // plus padding.
    std::unique_ptr<SHostWnd> host = MakeHost(
        L"<SOUI width='-1' height='-1'><root size='-1,-1' padding='25,15,25,25' layout='vbox'>"
        L"<text name='t' maxWidth='100' multiLines='1'/></root></SOUI>");
    SWindow* t = host->FindChildByName(L"t");
    t->SetWindowText(L"a rather long text that wraps onto several lines of the tip");
    // The new text changes the text's size only after a layout pass, so rects are read after this
    // call.
    host->UpdateLayout();
    RECT rc = t->GetWindowRect();
    EXPECT_EQ(25, rc.left);
    EXPECT_EQ(15, rc.top);
    EXPECT_LE(rc.right - rc.left, 100);
    // A height above one line of the window's font shows the text wrapped at the 100 px limit.
    EXPECT_GT(rc.bottom - rc.top, t->GetFont()->TextHeight()); // more than one line
    RECT wnd;
    ::GetWindowRect(host->m_hWnd, &wnd);
    // The left padding is already inside rc.left, so only the right padding of 25 is added to
    // reach the host width. The bottom padding is added the same way for the height.
    EXPECT_EQ(rc.right + 25, wnd.right - wnd.left);
    EXPECT_EQ(rc.bottom + 25, wnd.bottom - wnd.top);
    host->DestroyWindow();
}

TEST_F(LayoutTest, AttributeResultCodesAndRepaintRules)
{
    std::unique_ptr<SHostWnd> host = MakeHost(L"<SOUI width='100' height='100'><root><window name='w' pos='0,0,50,50'/></root></SOUI>");
    SWindow* w = host->FindChildByName(L"w");
    // An unknown attribute gives E_NOTIMPL. A known one gives S_OK when a repaint follows, or
    // S_FALSE when nothing changes on screen.
    EXPECT_EQ(E_NOTIMPL, w->SetAttribute(L"noSuchAttribute", L"1"));
    EXPECT_EQ(S_OK, w->SetAttribute(L"colorBkgnd", L"#ff0000"));  // repaint
    EXPECT_EQ(S_FALSE, w->SetAttribute(L"name", L"w"));          // nothing to redraw
    // This flag asks for a parent layout; the new 60 only shows in the rect after the UpdateLayout
    // that follows.
    EXPECT_EQ((HRESULT)HRET_FLAG_LAYOUT_PARAM, w->SetAttribute(L"pos", L"0,0,60,60")); // the parent lays out
    host->UpdateLayout();
    RECT rc = w->GetWindowRect();
    EXPECT_EQ(60, rc.right);
    EXPECT_EQ(S_OK, w->SetAttribute(L"COLORBKGND", L"#00ff00")); // names ignore letter case
    host->DestroyWindow();
}

TEST_F(LayoutTest, ClassDefaultsComeFromTheDefinitionAndTheElementOverrides)
{
    std::unique_ptr<SHostWnd> host = MakeHost(
        L"<SOUI width='100' height='100'><root>"
        L"<button name='plain' pos='0,0,10,10'/><button name='own' pos='0,0,10,10' colorText='#ff0000'/>"
        L"<text name='styled' class='bigtext' pos='0,0'/></root></SOUI>");
    SWindow* plain = host->FindChildByName(L"plain");
    SWindow* own = host->FindChildByName(L"own");
    // A button with no colour of its own takes white from the class definition.
    EXPECT_EQ(0xFFFFFFFFu, plain->GetTextColor());        // normalbtn
    EXPECT_EQ(0x25u, plain->GetStyle().GetTextAlign());    // textMode 0x25
    // '#ff0000' reads back as 0xFF0000FF, with alpha in the top byte and red in the lowest byte.
    EXPECT_EQ(0xFF0000FFu, own->GetTextColor());
    EXPECT_EQ(0xFF7E8080u, plain->GetStyle().m_crText[3]); // colorTextDisable
    SWindow* styled = host->FindChildByName(L"styled");
    // The font height and green text come from the 'bigtext' class, not from the text element
    // itself.
    EXPECT_EQ(-20, styled->GetFont()->LogFont().lfHeight);
    EXPECT_EQ(0xFF00FF00u, styled->GetTextColor());
    host->DestroyWindow();
}

TEST_F(LayoutTest, TypedLookupChecksTheClass)
{
    std::unique_ptr<SHostWnd> host = MakeHost(
        L"<SOUI width='100' height='100'><root><window><button name='b' pos='0,0,10,10'/></window></root></SOUI>");
    EXPECT_TRUE(host->FindChildByName2<SButton>(L"b") != nullptr);
    // The second argument limits the search depth, and b sits under an extra window.
    EXPECT_TRUE(host->FindChildByName2<SButton>(L"b", 1) == nullptr); // too deep for one level
    EXPECT_TRUE(host->FindChildByName(L"B") == nullptr);
    EXPECT_TRUE(host->IsOfType(L"hostwnd"));
    EXPECT_TRUE(host->IsOfType(L"SwndContainerImpl"));
    EXPECT_TRUE(host->IsOfType(L"window"));
    // Type names also keep letter case, so 'Window' does not match 'window'.
    EXPECT_FALSE(host->IsOfType(L"Window"));
    host->DestroyWindow();
}

} // namespace
