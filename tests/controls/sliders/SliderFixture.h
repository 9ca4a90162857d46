#pragma once
// The slider tests' fixture: the program's controls and resources plus the tests' own skins
// (colours of known sizes), hosts built around a few sliders, real pointer, wheel and key
// messages sent to the host window, and a record of the position events.
#include "ControlsFixture.h"
#include "ShotFile.h"

#include "sliders/SFreqSlider.h"
#include "sliders/SRoundThumbSlider.h"
#include "sliders/STriangleSlider.h"
#include "sliders/Slider.h"

#include <memory>
#include <string>
#include <vector>

class SliderFixture : public ControlsFixture
{
protected:
    void SetUp() override;

    // A shown host of the size (in dp) whose root holds the elements of the body.
    std::unique_ptr<SOUI::SHostWnd> MakeSliders(const wchar_t* body, int width, int height, int scale = 100);
    template <class T> T* Find(SOUI::SHostWnd& host, const wchar_t* name)
    {
        SOUI::SWindow* w = host.FindChildByName(name);
        return w && w->IsOfType(T::StaticTypeName()) ? static_cast<T*>(w) : nullptr;
    }
    // A wedge slider (made by code: it has no tag) with the attributes of the element, put into
    // the named window of the host.
    SOUI::STriangleSlider* AddTriangle(SOUI::SHostWnd& host, const wchar_t* parent, const wchar_t* element);

    // Messages to the host window, in its client coordinates.
    static void Move(SOUI::SHostWnd& host, int x, int y, WPARAM keys = 0);
    static void Press(SOUI::SHostWnd& host, int x, int y);
    static void Release(SOUI::SHostWnd& host, int x, int y);
    static LRESULT Wheel(SOUI::SHostWnd& host, int x, int y, short delta);
    static void Key(SOUI::SHostWnd& host, UINT vk);

    // A part's rectangle and its centre.
    static RECT Part(SOUI::Slider* s, int part);
    static POINT Centre(SOUI::Slider* s, int part);
    static std::string Show(const RECT& rc);
};

// The values that EventSliderPos carried, in order, while the record lives (it keeps the window).
class PosLog
{
public:
    explicit PosLog(SOUI::SWindow* w);
    ~PosLog();
    bool On(SOUI::EventArgs* e);
    std::vector<int> values;

private:
    SOUI::SWindow* m_pWnd;
};
