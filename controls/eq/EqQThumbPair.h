#pragma once
// The two side handles that show the Q of the selected EQ band: they stand left and right of the
// band's point, nearer to it the higher the Q (120 pixels at the lowest step of the Q table, 20 at
// the highest).
namespace SOUI {

class SMoveThumb;

class EqQThumbPair
{
public:
    EqQThumbPair() : m_pLeft(nullptr), m_pRight(nullptr) {}
    void Set(SMoveThumb* pLeft, SMoveThumb* pRight)
    {
        m_pLeft = pLeft;
        m_pRight = pRight;
    }
    // Shows the pair for the band at (x, y) with its Q; a negative band hides them. Nothing
    // happens while either handle is missing.
    void Place(int nBand, int x, int y, double dQ);
    // No band's Q shown: both handles hidden and told so.
    void Hide() { Place(-1, 0, 0, 0.0); }

    SMoveThumb* m_pLeft;
    SMoveThumb* m_pRight;
};

} // namespace SOUI
