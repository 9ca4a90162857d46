/*
 * Fills the global model table from a fixed list of five rows, giving every entry the same USB
 * ids.
 */
#include "DeviceModelTable.h"

namespace {

struct ModelRow
{
    const wchar_t* model;
    int countA;
    int countB;
    const wchar_t* skin;
};

// Each skin name carries countB then countA: Tarnwick, 6 and 4, uses skin_varnhold_device_4_6.
const ModelRow kModels[] = {
    {L"Tarnwick", 6, 4, L"skin_varnhold_device_4_6"},
    {L"Olvessa", 8, 6, L"skin_varnhold_device_6_8"},
    {L"Brindemar", 10, 6, L"skin_varnhold_device_6_10"},
    {L"Feldquist", 12, 12, L"skin_varnhold_device_12_12"},
    {L"Hovrath", 16, 16, L"skin_varnhold_device_16_16"},
};

} // namespace

void InitDeviceModelTable()
{
    // Every model is a variant of the one device this program upgrades.
    DeviceModelInfo info;
    info.m_nPid = 0x1220;
    info.m_nVid = 0x1397;
    // One entry is reused and copied by each push_back; a second call appends all five again.
    for (const ModelRow& row : kModels) {
        info.m_strModel = row.model;
        info.m_nCountA = row.countA;
        info.m_nCountB = row.countB;
        info.m_strSkin = row.skin;
        g_vecDeviceModels.push_back(info);
    }
}

std::vector<DeviceModelInfo>& GetDeviceModelTable()
{
    return g_vecDeviceModels;
}
