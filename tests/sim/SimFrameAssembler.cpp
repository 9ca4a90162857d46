/*
 * Appends each 64-byte report to a pending buffer and reads the little-endian length at bytes 1-2;
 * once that many bytes are pending they become the frame, so a 90-byte frame completes on its
 * second report.
 */
#include "SimFrameAssembler.h"

bool CSimFrameAssembler::Add(const SimData& report)
{
    m_pending.insert(m_pending.end(), report.begin(), report.end());
    ++m_reports;
    if (m_pending.size() < 3) return false;
    size_t length = static_cast<size_t>(m_pending[1] | (m_pending[2] << 8));
    if (length < 7) { // no frame starts here: drop the report
        Reset();
        return false;
    }
    if (m_pending.size() < length) return false;
    m_frame.assign(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(length));
    m_reportsInFrame = m_reports;
    m_pending.clear();
    m_reports = 0;
    return true;
}

void CSimFrameAssembler::Reset()
{
    m_pending.clear();
    m_reports = 0;
}
