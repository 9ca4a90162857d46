// The family's gallery at scales 100 and 150: the value edit boxes (with a value, without one,
// with a cue text, disabled), the combo boxes (an item, the default text, hovered) and two wheel
// lists with the vertical scroll-bar skin, one of them scrolled. The screenshots
// are saved under the build folder.
#include "EditComboListFixture.h"

#include "SComboBoxEx.h"
#include "SListViewEx.h"
#include "ScaleToPixels.h"

using namespace SOUI;

namespace {

class GalleryRows : public SAdapterBase
{
public:
    int getCount() override { return 14; }
    void getView(int position, SWindow* pItem, pugi::xml_node) override
    {
        static const wchar_t* names[] = {L"Front left", L"Front right", L"Rear left", L"Rear right", L"Centre",
                                         L"Subwoofer", L"Tweeter left"};
        SStringW t;
        t.Format(L"%d  %ls", position + 1, names[position % 7]);
        if (SWindow* label = pItem->FindChildByName(L"label")) label->SetWindowText(t);
    }
};

class GalleryTest : public EditComboListFixture
{
};

TEST_F(GalleryTest, TheFourAtScales100And150)
{
    for (int scale : {100, 150}) {
        std::unique_ptr<SHostWnd> host = MakeGallery(L"LAYOUT:GALLERY_EDITCOMBOLIST", scale);
        ASSERT_TRUE(host->m_hWnd != nullptr);
        host->ShowWindow(SW_SHOWNOACTIVATE);
        SAutoRefPtr<GalleryRows> rows;
        rows.Attach(new GalleryRows);
        SListViewEx* list = host->FindChildByName2<SListViewEx>(L"list");
        SListViewEx* shortList = host->FindChildByName2<SListViewEx>(L"list_short");
        ASSERT_TRUE(list && shortList);
        list->SetAdapter(rows);
        shortList->SetAdapter(rows);
        host->UpdateLayout();
        shortList->SetScrollPos(TRUE, shortList->GetScrollInfo(TRUE).nMax / 3);

        // Hover the third combo box with the pointer.
        SComboBoxEx* hovered = host->FindChildByName2<SComboBoxEx>(L"combo_hover");
        ASSERT_TRUE(hovered);
        RECT rc = hovered->GetWindowRect();
        Move(host.get(), (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
        EXPECT_EQ(1u, hovered->m_dwHover);
        host->UpdateHost();

        const std::wstring path = SaveShot(*host, L"gallery_editcombolist");
        EXPECT_FALSE(path.empty());

        // A few painted facts: the first edit's black face and grey right strip, the hovered
        // frame, the combo with a default text shows it, and the list's bar is the skin's.
        const int s = scale;
        SWindow* edit = host->FindChildByName(L"edit_value");
        RECT er = edit->GetWindowRect();
        EXPECT_EQ(Opaque(0xFF000000), PixelAt(*host, er.left + 1, er.top + 1));
        EXPECT_EQ(Opaque(0xFF808080), PixelAt(*host, er.right - 1, (er.top + er.bottom) / 2));
        EXPECT_EQ(Opaque(0xFFEEBD6B), PixelAt(*host, rc.left, (rc.top + rc.bottom) / 2));
        EXPECT_EQ(SStringW(L"Choose"), host->FindChildByName2<SComboBoxEx>(L"combo_default")->GetShownText());
        EXPECT_EQ(ScaleToPixels(10, s), list->GetSbWidth());
        EXPECT_EQ(ScaleToPixels(14, s), shortList->GetSbWidth());
        list->SetAdapter(nullptr);
        shortList->SetAdapter(nullptr);
        host->DestroyWindow();
    }
}

} // namespace
