// The family's gallery at scales 100 and 150: the value edit boxes (with a value, without one,
// with a cue text, disabled), the combo boxes (an item, the default text, hovered), the editable
// combo boxes (an item, typed text, a wide frame with its drop button at the skin's size, the
// default text, left by the pointer) and two wheel lists with the vertical scroll-bar skin, one
// with dividers, the other scrolled. The screenshots are saved under the build folder.
#include "EditComboListFixture.h"

#include "edit/SComboBoxEx.h"
#include "edit/SListViewEx.h"
#include "SRichEdit.h"
#include "common/ScaleToPixels.h"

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

        // Type a name into the empty editable box, then leave it.
        SComboBoxEx* typed = host->FindChildByName2<SComboBoxEx>(L"combo_typed");
        ASSERT_TRUE(typed && typed->GetEditPart());
        typed->SetFocus();
        for (wchar_t ch : std::wstring(L"My preset")) ::SendMessageW(host->m_hWnd, WM_CHAR, ch, 1);
        host->SetSwndFocus(nullptr);

        // Hover the third combo box with the pointer, coming from the text of the editable box
        // with the default text.
        SComboBoxEx* placeholder = host->FindChildByName2<SComboBoxEx>(L"combo_edit_default");
        ASSERT_TRUE(placeholder && placeholder->GetEditPart());
        const RECT field = placeholder->GetEditPart()->GetWindowRect();
        Move(host.get(), (field.left + field.right) / 2, (field.top + field.bottom) / 2);
        EXPECT_EQ(1u, placeholder->m_dwHover);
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
        // The editable boxes show their texts, or the default text, in their edit parts, inside
        // whole frames; the one the pointer left is hovered no longer.
        SComboBoxEx* editable = host->FindChildByName2<SComboBoxEx>(L"combo_edit");
        ASSERT_TRUE(editable && editable->GetEditPart());
        EXPECT_EQ(SStringW(L"Treble"), editable->GetWindowText());
        EXPECT_EQ(SStringW(L"My preset"), typed->GetWindowText());
        EXPECT_EQ(SStringW(L"My preset"), typed->GetShownText());
        EXPECT_EQ(SStringW(L"Preset name"), placeholder->GetShownText());
        EXPECT_EQ(0u, placeholder->m_dwHover);
        EXPECT_FALSE(placeholder->GetState() & WndState_Hover);
        EXPECT_EQ(ScaleToPixels(96, s), editable->GetDropHeight());
        for (SComboBoxEx* box : {editable, typed, placeholder}) {
            const RECT field = box->GetEditPart()->GetWindowRect(), frame = box->GetWindowRect();
            int lit = 0;
            for (int y = field.top; y < field.bottom; ++y)
                for (int x = field.left; x < field.right; ++x) lit += PixelAt(*host, x, y) != Opaque(0xFF000000);
            EXPECT_GT(lit, 10) << "text in the field";
            EXPECT_EQ(Opaque(0xFF808080), PixelAt(*host, frame.right - 1, (frame.top + frame.bottom) / 2));
            EXPECT_EQ(Opaque(0xFF808080), PixelAt(*host, (frame.left + frame.right) / 2, frame.bottom - 1));
        }
        // The first list's dividers: the skin's colour between its first two rows.
        const RECT lc = list->GetClientRect();
        const int row = list->GetItemHeight(), divider = list->GetDividerSize();
        EXPECT_EQ(ScaleToPixels(2, s), divider);
        EXPECT_EQ(Opaque(0xFFEEBD6B), PixelAt(*host, lc.left + 20, lc.top + row + divider / 2));
        EXPECT_EQ(lc.top + row + divider, list->GetItemPanel(1)->GetWindowRect().top);
        list->SetAdapter(nullptr);
        shortList->SetAdapter(nullptr);
        host->DestroyWindow();
    }
}

} // namespace
