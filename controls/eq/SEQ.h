#pragma once
// The equaliser ("eq"): a composite that paints nothing itself. Its children draw the grid
// ("eqgrid"), the response of the model it shows ("eqcurve") and the curves of further models
// ("eqgraphics") from its plot geometry, and its "moveThumb" children are the handles of the
// model's filters, told apart by id: 0..63 the EQ bands, -1..-4 the crossover filters (first
// high-pass, first low-pass, second high-pass, second low-pass), -5 and -6 the left and right Q
// handles of the selected band.
//
// The geometry follows every size change; the model is handed in by its owner, which keeps it
// alive (SetFilterModel / SetFilterModels) and calls Refresh after changing it.
#include "eq/EqFilterModel.h"
#include "eq/EqGraphLayout.h"
#include "eq/EqQThumbPair.h"
#include "SWindow.h"

namespace SOUI {

class SEqGrid;
class SEqCurve;
class SEqGraphics;
class SMoveThumb;

enum
{
    EQ_BAND_THUMBS = 64,
    EQ_THUMB_Q_LEFT = -5,
    EQ_THUMB_Q_RIGHT = -6,
};

class SEQ : public SWindow
{
    SOUI_CLASS_NAME(SEQ, SWindow, L"eq")
public:
    SEQ();

    static const int kMaxGainDivisions = 100; // "nKedu"

    // Attributes only store: the geometry follows at the next size change. Values the plot
    // cannot be drawn from are refused (E_FAIL) and the old value kept: "nKedu" outside 1 to
    // kMaxGainDivisions, "dbKeduVal" 0, a "dbMax" not above "dbMin" (and the reverse), a
    // "zeroXFreq" outside (0, 24000), an empty "colorLine". The gain range is one pair: while the
    // layout's attributes are applied, "dbMax" and "dbMin" are stored as they come and checked
    // once both are known (see InitFromXml); a change at run time is checked against the other
    // value then in force.
    HRESULT ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading) override;
    // Loads the window and its children, then binds them: the handles by id (all hidden), the
    // drawing children to the geometry; takes the axis origin from "zeroXFreq". A gain range
    // whose top is not above its bottom once the attributes are applied is refused as a whole:
    // both ends keep the values they had before.
    BOOL InitFromXml(pugi::xml_node xmlNode) override;
    BOOL RouteMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnSize() override;
    void OnSize(UINT nType, int cx, int cy);

    // The geometry from the attributes, the window's scale and the client rectangle.
    void UpdateAxis();
    // Moves the model's handles to their filters' points (band handles at frequency and gain,
    // crossover handles on the -6 dB line, the Q pair beside the selected band when wanted).
    void LayoutThumbs();
    // The plot area: the client rectangle less the margins and the axis shift.
    RECT& GetPlotRect(RECT& rc) const;
    double GainFromY(int y) const;
    double FreqFromX(const double& x) const;
    // Shows the model (nothing happens for a null one), rebuilding it when it is new, with the
    // handles of its bands and set crossover filters.
    void SetFilterModel(EqFilterModel* pModel, const int& nIndex);
    // Gives the response curve buffers for nCount models and rebuilds each when the array is new.
    void SetFilterModels(EqFilterModel* pModels, const int& nCount);
    void ShowQThumbs(BOOL bShow);
    void Refresh();

    // Pixel positions of a filter (window coordinates).
    double ExactX(double dFreq) const;
    int ThumbX(double dFreq) const;
    int BandThumbY(double dGain) const;
    int XoverThumbY() const;

    const EqGraphLayout& GetLayout() const { return m_layout; }

    EqGraphLayout m_layout;
    RECT m_rcClient;
    EqFilterModel* m_pModel; // not owned
    SEqGrid* m_pGrid;        // children: the window tree owns them
    SEqCurve* m_pCurve;
    SEqGraphics* m_pGraphics;
    SMoveThumb* m_apBandThumbs[EQ_BAND_THUMBS];
    SMoveThumb* m_apXoverThumbs[EQ_XOVER_SLOTS];
    SMoveThumb* m_pQThumbLeft;
    SMoveThumb* m_pQThumbRight;
    EqQThumbPair m_qThumbs;
    int m_bShowQThumbs;
    // "ldist", "tdist", "rdist", "bdist", "zeroOffsetLeft" and "curve" as written (scale 100).
    int m_nLDistAttr;
    int m_nTDistAttr;
    int m_nRDistAttr;
    int m_nBDistAttr;
    int m_nZeroOffsetLeftAttr;
    int m_nCurveWidthAttr;

private:
    // The model's crossover index fields, first high-pass to second low-pass.
    void XoverIndices(int* pIndices) const;

    bool m_bApplyingXml; // InitFromXml applies the layout's attributes
};

} // namespace SOUI
