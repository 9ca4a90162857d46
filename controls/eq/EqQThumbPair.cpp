/*
 * Places the two Q handles symmetrically around a band's point, using the Q table step nearest its
 * Q.
 */
#include "eq/EqQThumbPair.h"

#include "eq/EqQSteps.h"
#include "eq/SMoveThumb.h"

namespace SOUI {

void EqQThumbPair::Place(int nBand, int x, int y, double dQ)
{
    if (!m_pLeft || !m_pRight) return;
    if (nBand < 0)
    {
        m_pLeft->SetBand(-1);
        m_pRight->SetBand(-1);
        m_pLeft->SetVisible(FALSE, TRUE);
        m_pRight->SetVisible(FALSE, TRUE);
        return;
    }
    const int k = FindNearestQStep(EqQKey(dQ));
    m_pLeft->SetBand(nBand);
    m_pRight->SetBand(nBand);
    const double none = 0.0;
    // Step k lies in 0..100, so the offset is 120 - k: k = 0 stands 120 pixels to each side, and k
    // = 100 stands 20.
    m_pLeft->SetThumbPos(x + k - 120, y, none);
    m_pRight->SetThumbPos(x - k + 120, y, none);
    m_pLeft->SetVisible(TRUE, TRUE);
    m_pRight->SetVisible(TRUE, TRUE);
}

} // namespace SOUI
