// The vertical scroll-bar skin: identity, the source rectangle of every part code and state as a
// table, degenerate images and state counts, and the skin from a skin table drawing a list's bar
// in each state at two scales.
#include "EditComboListFixture.h"

#include "SBitmap.h"
#include "edit/SListViewEx.h"
#include "edit/SSkinVScrollbar.h"
#include "SUiDef.h"

#include <string>

using namespace SOUI;

namespace {

class SSkinVScrollbarTest : public EditComboListFixture
{
protected:
    // A skin on a fresh image of the size (no image when cx is 0), with attributes applied.
    static SSkinVScrollbar* Make(int cx, int cy, std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> attrs = {})
    {
        SSkinVScrollbar* skin = new SSkinVScrollbar;
        if (cx > 0) {
            SAutoRefPtr<SBitmap> bmp;
            bmp.Attach(SBitmap::Create(cx, cy));
            skin->SetImage(bmp);
        }
        for (auto& a : attrs) skin->ApplyAttribute(a.first, a.second, TRUE);
        return skin;
    }
    static std::string Str(const RECT& r)
    {
        return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
               std::to_string(r.bottom) + ")";
    }
};

TEST_F(SSkinVScrollbarTest, Identity)
{
    SSkinVScrollbar* skin = Make(0, 0);
    EXPECT_STREQ(L"vscrollbar", skin->GetTypeName());
    EXPECT_STREQ(L"vscrollbar", SSkinVScrollbar::StaticTypeName());
    EXPECT_STREQ(L"scrollbar", SSkinVScrollbar::StaticBaseTypeName());
    for (const wchar_t* t : {L"vscrollbar", L"scrollbar", L"imglist", L"skinObjBase"}) EXPECT_TRUE(skin->IsOfType(t)) << t;
    EXPECT_FALSE(skin->IsOfType(L"VScrollbar"));
    EXPECT_FALSE(skin->IsOfType(L"window"));
    EXPECT_EQ(2, skin->GetObjectKind());
    EXPECT_EQ(4, skin->GetStates());
    EXPECT_FALSE(skin->HasArrowParts());
    skin->Release();
}

TEST_F(SSkinVScrollbarTest, PartRectanglesForEveryPartAndState)
{
    // A 64 x 40 image: four columns 16 wide, the thumb in rows 0..19, the rail in rows 20..39.
    const struct
    {
        int part, state;
        BOOL vertical;
        RECT want;
    } table[] = {
        {5, 0, TRUE, {0, 0, 16, 20}},     {5, 1, TRUE, {16, 0, 32, 20}},    {5, 2, TRUE, {32, 0, 48, 20}},
        {5, 3, TRUE, {48, 0, 64, 20}},    {5, 4, TRUE, {0, 0, 16, 20}},     {2, 0, TRUE, {0, 20, 16, 40}},
        {2, 3, TRUE, {48, 20, 64, 40}},   {3, 1, TRUE, {16, 20, 32, 40}},   {3, 2, TRUE, {32, 20, 48, 40}},
        {3, 4, TRUE, {0, 20, 16, 40}},    {4, 2, TRUE, {32, 0, 48, 20}},    {6, 1, TRUE, {16, 0, 32, 20}},
        {99, 3, TRUE, {48, 0, 64, 20}},   {0, 0, TRUE, {0, 0, 0, 0}},       {1, 2, TRUE, {0, 0, 0, 0}},
        {10, 0, TRUE, {0, 0, 0, 0}},      {11, 1, TRUE, {0, 0, 0, 0}},      {5, 1, FALSE, {0, 0, 0, 0}},
        {2, 0, FALSE, {0, 0, 0, 0}},      {5, -1, TRUE, {0, 0, 16, 20}},    {5, 9, TRUE, {0, 0, 16, 20}},
        {2, 5, TRUE, {0, 20, 16, 40}},
    };
    SSkinVScrollbar* skin = Make(64, 40);
    EXPECT_EQ(16, skin->GetBarThickness());
    for (auto& t : table) {
        const RECT got = skin->GetPartSourceRect(t.part, t.state, t.vertical);
        EXPECT_TRUE(EqualRect(&got, &t.want)) << "part " << t.part << " state " << t.state << " vertical " << t.vertical
                                              << ": " << Str(got) << " not " << Str(t.want);
    }
    // The inactive column: with "hasInactive" it is column 4, which a four-state image does not
    // have (column 0 then); a five-state image has it.
    skin->ApplyAttribute(L"hasInactive", L"1", TRUE);
    RECT got = skin->GetPartSourceRect(5, 4, TRUE);
    EXPECT_EQ(Str(RECT{0, 0, 16, 20}), Str(got));
    skin->Release();
    skin = Make(80, 40, {{L"states", L"5"}, {L"hasInactive", L"1"}});
    EXPECT_EQ(16, skin->GetBarThickness());
    got = skin->GetPartSourceRect(5, 4, TRUE);
    EXPECT_EQ(Str(RECT{64, 0, 80, 20}), Str(got));
    got = skin->GetPartSourceRect(3, 4, TRUE);
    EXPECT_EQ(Str(RECT{64, 20, 80, 40}), Str(got));
    skin->Release();
}

TEST_F(SSkinVScrollbarTest, DegenerateImagesAndStateCounts)
{
    const struct
    {
        int cx, cy;
        const wchar_t* states; // null: the default 4
        int thickness;
        RECT thumb1, rail3; // part 5 state 1, part 2 state 3
    } table[] = {
        {0, 0, nullptr, 0, {0, 0, 0, 0}, {0, 0, 0, 0}},           // no image
        {64, 40, L"0", 64, {0, 0, 64, 20}, {0, 20, 64, 40}},      // no states: one state, every index column 0
        {64, 40, L"-3", 64, {0, 0, 64, 20}, {0, 20, 64, 40}},
        {64, 40, L"1", 64, {0, 0, 64, 20}, {0, 20, 64, 40}},
        {3, 40, nullptr, 0, {0, 0, 0, 20}, {0, 20, 0, 40}},       // narrower than its columns
        {66, 41, nullptr, 16, {16, 0, 32, 20}, {48, 20, 64, 40}}, // remainders left out
        {1, 1, nullptr, 0, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {4, 1, nullptr, 1, {1, 0, 2, 0}, {3, 0, 4, 0}},
    };
    for (auto& t : table) {
        SSkinVScrollbar* skin = t.states ? Make(t.cx, t.cy, {{L"states", t.states}}) : Make(t.cx, t.cy);
        const std::string name = std::to_string(t.cx) + "x" + std::to_string(t.cy) + " states " +
                                 (t.states ? std::to_string(_wtoi(t.states)) : std::string("4"));
        EXPECT_GE(skin->GetStates(), 1) << name;
        EXPECT_EQ(t.thickness, skin->GetBarThickness()) << name;
        EXPECT_EQ(Str(t.thumb1), Str(skin->GetPartSourceRect(5, 1, TRUE))) << name;
        EXPECT_EQ(Str(t.rail3), Str(skin->GetPartSourceRect(2, 3, TRUE))) << name;
        // Drawing never reads outside the image, whatever the state.
        SAutoRefPtr<IRenderTarget> rt;
        rt.Attach(CreateRenderTarget(20, 40));
        const RECT dst = {0, 0, 20, 40};
        for (int state = -1; state <= 5; ++state)
            for (int part : {0, 2, 3, 5, 10, 11}) skin->DrawScrollbarPart(rt, part, state, TRUE, &dst);
        skin->Release();
    }
}

TEST_F(SSkinVScrollbarTest, TheSkinFromATableDrawsAListsBarInEveryStateAtTwoScales)
{
    // The gallery's image: columns 10 wide; thumb colours by state, rail colours by state.
    const COLORREF thumb[4] = {0xFF8A8A8A, 0xFFB4B4B4, 0xFFEEBD6B, 0xFF505050};
    const COLORREF rail[4] = {0xFF2A2A2A, 0xFF343434, 0xFF3C3C3C, 0xFF1C1C1C};
    for (int scale : {100, 150}) {
        ISkinObj* base = SUiDef::Instance().GetSkin(L"editcombolist_vscroll", scale);
        ASSERT_TRUE(base != nullptr);
        SSkinVScrollbar* skin = sobj_cast<SSkinVScrollbar>(static_cast<IObject*>(base));
        ASSERT_TRUE(skin != nullptr) << "the table's skin is a vscrollbar at " << scale;
        EXPECT_EQ(10, skin->GetBarThickness());

        std::unique_ptr<ProbeHost> host =
            Host(L"<listviewex name='lv' pos='10,10,160,110' sbSkin='editcombolist_vscroll'>"
                 L"<template itemHeight='20'><text name='label' pos='2,0,-0,-0'/></template></listviewex>",
                 200, 130, scale);
        SListViewEx* lv = host->FindChildByName2<SListViewEx>(L"lv");
        ASSERT_TRUE(lv);
        struct Many : SAdapterBase
        {
            int getCount() override { return 20; }
            void getView(int, SWindow*, pugi::xml_node) override {}
        };
        SAutoRefPtr<Many> rows;
        rows.Attach(new Many);
        lv->SetAdapter(rows);
        host->UpdateLayout();
        host->UpdateHost();
        const int w = lv->GetSbWidth();
        EXPECT_EQ(scale == 100 ? 10 : 15, w) << "the bar is the skin's column, scaled";
        EXPECT_EQ(0, lv->GetSbArrowSize()) << "no arrows";
        // Item height 20 px, 20 rows in a 100 px list: a 25 px thumb at the top, the rail below.
        const int x = 160 - w / 2, thumbY = 22, railY = 80;
        EXPECT_EQ(Opaque(thumb[0]), PixelAt(*host, x, thumbY)) << scale;
        EXPECT_EQ(Opaque(rail[0]), PixelAt(*host, x, railY)) << scale;
        Move(host.get(), x, thumbY);
        host->UpdateHost();
        EXPECT_EQ(Opaque(thumb[1]), PixelAt(*host, x, thumbY)) << scale << " hover";
        ::SendMessageW(host->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, thumbY));
        host->UpdateHost();
        EXPECT_EQ(Opaque(thumb[2]), PixelAt(*host, x, thumbY)) << scale << " pushed";
        ::SendMessageW(host->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(x, thumbY));
        lv->EnableWindow(FALSE);
        host->UpdateHost();
        EXPECT_EQ(Opaque(thumb[3]), PixelAt(*host, x, thumbY)) << scale << " disabled";
        EXPECT_EQ(Opaque(rail[3]), PixelAt(*host, x, railY)) << scale << " disabled";
        lv->SetAdapter(nullptr);
        host->DestroyWindow();
    }
}

} // namespace
