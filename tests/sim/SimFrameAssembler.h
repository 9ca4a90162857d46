#pragma once
// Reassembles device frames from the 64-byte reports that carry them, as the device does: the frame's
// wLength (bytes 1-2) tells how many bytes belong to it; the rest of its last report is padding.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "SimDevice.h"

class CSimFrameAssembler
{
public:
    // Adds one report; true when it completed a frame, which Frame() then holds until the next Add.
    bool Add(const SimData& report);
    const std::vector<uint8_t>& Frame() const { return m_frame; }
    size_t ReportsInFrame() const { return m_reportsInFrame; }
    void Reset();

private:
    std::vector<uint8_t> m_pending;
    std::vector<uint8_t> m_frame;
    size_t m_reports = 0;
    size_t m_reportsInFrame = 0;
};
