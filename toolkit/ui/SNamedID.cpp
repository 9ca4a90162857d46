/*
 * Maps control names to numeric ids through a single process-wide table. The table is sorted by
 * name so that lookups by name can use a binary search. Lookups by id scan the table.
 */
#include "SNamedID.h"

#include <algorithm>
#include <cwchar>

namespace SOUI {

SNamedID& SNamedID::Instance()
{
    static SNamedID s_ids;
    return s_ids;
}

void SNamedID::Init(const SNamedIdEntry* pTable, int nCount, BOOL bSorted)
{
    m_table.clear();
    if (!pTable || nCount <= 0) return;
    m_table.assign(pTable, pTable + nCount);
    // The last element is forced to zero, so a name that fills all 52 characters is cut to 51.
    for (SNamedIdEntry& e : m_table) e.strName[51] = 0;
    // Passing bSorted as TRUE is only valid for a table already in wcscmp order. Name2Id's binary
    // search depends on that order.
    if (!bSorted)
        std::sort(m_table.begin(), m_table.end(),
                  [](const SNamedIdEntry& a, const SNamedIdEntry& b) { return wcscmp(a.strName, b.strName) < 0; });
}

int SNamedID::Name2Id(LPCWSTR pszName) const
{
    if (!pszName || !*pszName) return 0;
    // With duplicate names, lower_bound lands on the first one.
    auto it = std::lower_bound(m_table.begin(), m_table.end(), pszName,
                               [](const SNamedIdEntry& e, LPCWSTR n) { return wcscmp(e.strName, n) < 0; });
    if (it != m_table.end() && wcscmp(it->strName, pszName) == 0) return it->nId;
    return 0;
}

LPCWSTR SNamedID::Id2Name(int nId) const
{
    // This is a linear scan, and the first entry with a matching id wins.
    for (const SNamedIdEntry& e : m_table)
        if (e.nId == nId) return e.strName;
    return nullptr;
}

} // namespace SOUI
