// Layout values that a control's paint loops over, or draws at their size, have a sane range: a
// value outside it is refused (E_FAIL) and the old value kept, whether it comes with the layout or
// at run time; the ends of the range are taken.
#include "ControlsFixture.h"

#include "buttons/SDot.h"
#include "eq/SEQ.h"
#include "scale/SScale.h"

#include <functional>
#include <string>

using namespace SOUI;

namespace {

using AttributeBounds = ControlsFixture;

struct Bounded
{
    const wchar_t* tag;
    const wchar_t* name;
    std::function<int(SWindow*)> value; // the stored value
    int initial;                        // as the layout gives it
    int highest;                        // the largest value taken
    HRESULT taken;                      // the result of a value taken at run time
};

} // namespace

TEST_F(AttributeBounds, ValuesOutsideTheirRangeAreRefusedKeepingTheOldValue)
{
    const Bounded rows[] = {
        {L"scale", L"scaleNum", [](SWindow* w) { return sobj_cast<SScale>(w)->m_nScaleNum; }, 12, SScale::kMaxMarks, S_OK},
        {L"eq", L"nKedu", [](SWindow* w) { return sobj_cast<SEQ>(w)->GetLayout().m_nKedu; }, 12, SEQ::kMaxGainDivisions,
         S_FALSE},
        {L"dot", L"dotSize", [](SWindow* w) { return sobj_cast<SDot>(w)->m_nDotSize; }, 8, SDot::kMaxDotSize, S_FALSE},
    };
    for (const Bounded& row : rows)
    {
        const std::string what = std::string(row.tag, row.tag + wcslen(row.tag)) + " " +
                                 std::string(row.name, row.name + wcslen(row.name));
        const std::wstring attr = std::wstring(row.name) + L"='";
        const std::wstring open = L"<SOUI width='200' height='200'><root><" + std::wstring(row.tag) +
                                  L" name='c' pos='0,0,100,150' ";
        const std::wstring close = L"/></root></SOUI>";
        auto host = MakeHost((open + attr + std::to_wstring(row.initial) + L"' " + close).c_str());
        SWindow* c = host->FindChildByName(L"c");
        ASSERT_TRUE(c) << what;
        ASSERT_EQ(row.initial, row.value(c)) << what;

        const std::wstring beyond = std::to_wstring(row.highest + 1);
        for (const wchar_t* value : {beyond.c_str(), L"100000000", L"0x7fffffff"})
        {
            EXPECT_EQ(E_FAIL, c->SetAttribute(row.name, value)) << what << "=" << value;
            EXPECT_EQ(row.initial, row.value(c)) << what << "=" << value;
        }
        EXPECT_EQ(row.taken, c->SetAttribute(row.name, std::to_wstring(row.highest).c_str())) << what;
        EXPECT_EQ(row.highest, row.value(c)) << what;
        host->UpdateHost(); // paints with the largest value

        // In the layout itself: the control keeps its default.
        auto loaded = MakeHost((open + attr + L"100000000' " + close).c_str());
        SWindow* d = loaded->FindChildByName(L"c");
        ASSERT_TRUE(d) << what;
        auto fresh = MakeHost((open + close).c_str());
        EXPECT_EQ(row.value(fresh->FindChildByName(L"c")), row.value(d)) << what << " from the layout";
    }
}
