#pragma once
// Skins: how a window paints its background, its parts and its states. A skin is made once from
// its definition at scale 100; Scale gives the copy for another scale (margins scaled, the same
// image). Skin definitions name their class by tag: imglist, imgframe, colorrect, scrollbar.
#include "IObject.h"
#include "IObjRef.h"
#include "IRenderTarget.h"
#include "SBitmap.h"
#include "SUiDefs.h"

#include <vector>

namespace SOUI {

// The part index a state word selects in a skin of nStates parts: 2 parts: pushed or checked 1;
// 3: pushed/checked 2, hover 1; 4: disabled 3, then as 3; 8: 4 more when checked, then as 4.
int SkinStateIndex(DWORD dwState, int nStates);

class SSkinObjBase : public TObjRefImpl<IObjRef>, public IObject
{
    SOUI_CLASS_NAME_DECL(SSkinObjBase, L"skinObjBase", OT_SKIN)
public:
    SSkinObjBase();

    virtual void DrawByState(IRenderTarget* pRT, const RECT* rcDraw, DWORD dwState, BYTE byAlpha = 0xFF);
    virtual void DrawByIndex(IRenderTarget* pRT, const RECT* rcDraw, int iState, BYTE byAlpha = 0xFF) = 0;
    virtual SIZE GetSkinSize() const { return SIZE{0, 0}; }
    virtual int GetStates() const { return 1; }
    // A copy for the scale (a reference for the caller), or null when the skin does not scale.
    virtual SSkinObjBase* Scale(int nScale) = 0;

    int GetScale() const { return m_nScale; }
    BYTE GetAlpha() const { return m_byAlpha; }
    const SStringW& GetName() const { return m_strName; }

    HRESULT ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading) override;
    LPCWSTR GetObjectName() const override { return m_strName; }
    void SetObjectName(LPCWSTR pszName) override { m_strName = pszName; }

protected:
    void CopyBaseTo(SSkinObjBase* pTo, int nScale) const;

    SStringW m_strName;
    BYTE m_byAlpha;
    int m_nScale;
};
typedef SSkinObjBase ISkinObj;

// An image cut into equal parts, one per state, side by side (or stacked with "vertical").
class SSkinImgList : public SSkinObjBase
{
    SOUI_CLASS_NAME(SSkinImgList, SSkinObjBase, L"imglist")
public:
    SSkinImgList();

    void DrawByIndex(IRenderTarget* pRT, const RECT* rcDraw, int iState, BYTE byAlpha = 0xFF) override;
    SIZE GetSkinSize() const override;
    int GetStates() const override { return m_nStates; }
    SSkinObjBase* Scale(int nScale) override;
    HRESULT ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading) override;

    void SetImage(SBitmap* pBmp) { m_pImg = pBmp; }
    SBitmap* GetImage() const { return m_pImg; }
    void SetStates(int n) { m_nStates = n < 1 ? 1 : n; }
    BOOL IsTile() const { return m_bTile; }
    BOOL HasInactive() const { return m_bHasInactive; }
    BOOL IsVertical() const { return m_bVertical; }
    // The source rectangle of a part in the image.
    RECT GetPartRect(int iState) const;

protected:
    virtual SSkinImgList* NewCopy() const { return new SSkinImgList; }
    virtual void CopyTo(SSkinImgList* pTo, int nScale) const;
    int PartCount() const { return m_nStates + (m_bHasInactive ? 1 : 0); }

    SAutoRefPtr<SBitmap> m_pImg;
    int m_nStates;
    BOOL m_bTile;
    BOOL m_bVertical;
    BOOL m_bHasInactive;
};

// An image list whose parts are nine-patches: the margins keep their size.
class SSkinImgFrame : public SSkinImgList
{
    SOUI_CLASS_NAME(SSkinImgFrame, SSkinImgList, L"imgframe")
public:
    SSkinImgFrame();
    void DrawByIndex(IRenderTarget* pRT, const RECT* rcDraw, int iState, BYTE byAlpha = 0xFF) override;
    HRESULT ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading) override;
    const RECT& GetMargin() const { return m_rcMarginScaled; } // at this skin's scale

protected:
    SSkinImgList* NewCopy() const override { return new SSkinImgFrame; }
    void CopyTo(SSkinImgList* pTo, int nScale) const override;

    RECT m_rcMargin; // as given, at scale 100
    RECT m_rcMarginScaled;
};

// Plain colours by state, with an optional border. "size" ("w,h" at scale 100, none by default)
// gives the skin a natural size, as an image skin has, for windows that measure their parts by it.
class SSkinColorRect : public SSkinObjBase
{
    SOUI_CLASS_NAME(SSkinColorRect, SSkinObjBase, L"colorrect")
public:
    SSkinColorRect();
    void DrawByIndex(IRenderTarget* pRT, const RECT* rcDraw, int iState, BYTE byAlpha = 0xFF) override;
    SIZE GetSkinSize() const override { return m_szScaled; }
    int GetStates() const override { return 4; }
    SSkinObjBase* Scale(int nScale) override;
    HRESULT ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading) override;
    COLORREF GetColor(int iState) const;

protected:
    COLORREF m_crStates[4]; // normal, hover, pushed, disabled
    COLORREF m_crBorder;
    int m_nBorderWidth; // at scale 100
    int m_nBorderScaled;
    SIZE m_szSkin; // at scale 100
    SIZE m_szScaled;
};

// Scroll-bar parts.
enum
{
    SB_PART_LINEUP = 0,
    SB_PART_LINEDOWN = 1,
    SB_PART_PAGEUP = 2,
    SB_PART_PAGEDOWN = 3,
    SB_PART_THUMB = 5,
    SB_PART_CORNER = 10,
    SB_PART_GRIPPER = 11,
};

// A scroll bar: an image whose columns are the states (normal, hover, pushed, disabled) and
// whose rows are the parts: arrow up, arrow down, thumb and rail of the vertical bar, then arrow
// left, arrow right, thumb and rail of the horizontal bar, then the corner square.
class SSkinScrollbar : public SSkinImgList
{
    SOUI_CLASS_NAME(SSkinScrollbar, SSkinImgList, L"scrollbar")
public:
    SSkinScrollbar();
    virtual bool HasArrowParts() const { return true; }
    virtual int GetBarThickness() const;
    virtual RECT GetPartSourceRect(int nPart, int nState, BOOL bVertical) const;
    // Draws one part (state 0 normal .. 3 disabled) into the rectangle; margin kept at both ends.
    void DrawScrollbarPart(IRenderTarget* pRT, int nPart, int nState, BOOL bVertical, const RECT* rc, BYTE byAlpha = 0xFF);
    void DrawByIndex(IRenderTarget* pRT, const RECT* rcDraw, int iState, BYTE byAlpha = 0xFF) override;
    HRESULT ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading) override;
    int GetMargin() const { return m_nMargin; }

protected:
    SSkinImgList* NewCopy() const override { return new SSkinScrollbar; }
    void CopyTo(SSkinImgList* pTo, int nScale) const override;

    int m_nMargin;
    BOOL m_bHasGripper;
};

} // namespace SOUI
