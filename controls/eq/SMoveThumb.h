#pragma once
// The draggable handle of an equaliser band ("moveThumb"): a floating child that draws a circle,
// filled or outlined, with its text as a label above or below it. It keeps its place as fractions
// of its parent's layout rectangle, so every relayout puts it back where it was put.
//
// While the left button holds it, each pointer move raises EventThumbMoving with the position the
// pointer proposes; the handle itself never moves during a drag, whoever handles the event does.
// A drag ends at the button-up, or when the handle loses the mouse capture.
#include "SWindow.h"

namespace SOUI {

enum { EVT_THUMB_MOVING = 29100 };

class EventThumbMoving : public TplEventArgs<EventThumbMoving>
{
    SOUI_CLASS_NAME(EventThumbMoving, SOUI::EventArgs, L"on_thumb_moving")
public:
    enum { EventID = EVT_THUMB_MOVING };
    explicit EventThumbMoving(IObject* pSender = nullptr) : TplEventArgs<EventThumbMoving>(pSender) {}

    int m_nBand = -1; // the handle's band
    int m_nX = 0;     // proposed left edge
    int m_nY = 0;     // proposed top edge
    int m_nLeft = 0;  // current left edge
    int m_nTop = 0;   // current top edge
    // The proposed left edge as the owner's exact x (0 from a handle that does not move across).
    double m_dOffsetX = 0.0;
};

class SMoveThumb : public SWindow
{
    SOUI_CLASS_NAME(SMoveThumb, SWindow, L"moveThumb")
public:
    SMoveThumb();

    HRESULT ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading) override;
    BOOL RouteMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnFloatLayout(const RECT& rcParent) override;
    void OnPaint(IRenderTarget* pRT) override { DrawControl(pRT); }
    void OnLButtonDown(UINT nFlags, POINT pt) override;
    void OnLButtonUp(UINT nFlags, POINT pt) override;
    void OnMouseMove(UINT nFlags, POINT pt) override;

    void DrawControl(IRenderTarget* pRT);
    // Puts the handle at a point: centred across on x; with the label on top its bottom edge on y
    // (one pixel lower at the scales 100, 175, 200 and 225), else its circle centred on y. The
    // fractions follow, so a relayout keeps it there; exactX is the owner's unrounded x of the
    // point, from which the handle's drag reports m_dOffsetX.
    void SetThumbPos(int x, int y, const double& exactX);
    void SetBand(int nBand) { m_nBand = nBand; }
    BOOL IsDragging() const { return m_bDragging; }

    float m_fXFloat;       // "xFloat": left edge as a fraction of m_rcParent's width
    float m_fYFloat;       // "yFloat": top edge as a fraction of its height
    int m_bCanXMove;       // "canXMove": the drag proposes horizontal positions
    int m_bCanYMove;       // "canYMove": the drag proposes vertical positions
    int m_bCanOutsize;     // "canOutsize": kept for layouts that set it; nothing reads it
    COLORREF m_crCenter;   // "centerColor": colour of the circle
    SIZE m_szThumb;        // "moveThumbSize": the circle at scale 100
    int m_bTextShowInTop;  // "textShowInTop": label above the circle
    int m_bSolid;          // "solid": filled circle rather than a ring
    RECT m_rcParent;       // the parent's layout rectangle of the last floating layout
    BOOL m_bDragging;
    int m_nGrabOffsetX;    // pointer x - left edge at the button-down
    int m_nHalfHeight;     // half the scaled circle height at the button-down
    double m_dXCorrection; // left edge - exact x of the last SetThumbPos
    int m_nBand;           // the band the handle stands for, -1 for none; set by its owner
};

} // namespace SOUI
