#pragma once
// The table that gives control names their ids (registered before the first layout loads):
// a window with a name in the table and no id of its own takes the table's id.
#include <windows.h>

#include <vector>

namespace SOUI {

struct SNamedIdEntry
{
    wchar_t strName[52];
    int nId;
};

class SNamedID
{
public:
    static SNamedID& Instance();
    // Copies the table; a table not marked sorted is sorted by name (code units) first.
    void Init(const SNamedIdEntry* pTable, int nCount, BOOL bSorted);
    int Name2Id(LPCWSTR pszName) const; // 0 when unknown
    LPCWSTR Id2Name(int nId) const;     // null when unknown
    size_t Count() const { return m_table.size(); }

private:
    std::vector<SNamedIdEntry> m_table;
};

} // namespace SOUI
