/*
 * Implements the process-wide user-interface definition. LoadUiDef and LoadSystemSkins copy XML
 * into documents this object owns, so the name maps hold nodes that outlive the caller's
 * documents; value tables go into plain maps. GetSkin builds skins on demand through the factory
 * registry, from program definitions first and system ones second. It caches them per name and
 * scale, and the scale-100 copy is the source of every scaled one. Redefining or adding a skin
 * drops its cached copies, and Clear empties everything except the factory registry.
 */
#include "SUiDef.h"
#include "SAttrParse.h"
#include "SObjectFactoryMgr.h"
#include "SResProviderMgr.h"
#include "SSkin.h"
#include "SUiDefs.h"

namespace SOUI {

SUiDef& SUiDef::Instance()
{
    static SUiDef s_def;
    return s_def;
}

// Each document starts with one root element, so first_child() always has a node to append copies
// to.
SUiDef::SUiDef() : m_pFactoryMgr(nullptr), m_strDefFont(L"face:Tahoma,size:12dp")
{
    m_docStyles.append_child(L"style");
    m_docObjAttr.append_child(L"objattr");
    m_docSkins.append_child(L"skin");
    m_docSysSkins.append_child(L"skin");
}

void SUiDef::Clear()
{
    // Cached skins go along with every definition; the factory registry stays set.
    m_strings.clear();
    m_colors.clear();
    m_dims.clear();
    m_skinCache.clear();
    m_skinDefs.clear();
    m_sysSkinDefs.clear();
    m_docStyles.reset();
    m_docStyles.append_child(L"style");
    m_docObjAttr.reset();
    m_docObjAttr.append_child(L"objattr");
    m_docSkins.reset();
    m_docSkins.append_child(L"skin");
    m_docSysSkins.reset();
    m_docSysSkins.append_child(L"skin");
    m_strDefFont = L"face:Tahoma,size:12dp";
}

void SUiDef::LoadValues(pugi::xml_node node, ValueKind kind)
{
    for (pugi::xml_node n = node.first_child(); n; n = n.next_sibling())
    {
        // Comments and text nodes are skipped. Each element's tag is the key and its value
        // attribute the value, and a repeated key keeps the last value.
        if (n.type() != pugi::node_element) continue;
        SStringW value = n.attribute(L"value").as_string();
        // Colours are parsed once at load; strings and sizes are stored as text.
        if (kind == VALUE_COLOR) m_colors[n.name()] = SAttrParse::ColorLiteral(value);
        else (kind == VALUE_DIM ? m_dims : m_strings)[n.name()] = value;
    }
}

void SUiDef::LoadSkinDefs(pugi::xml_node node, pugi::xml_document& store)
{
    // The target store decides the pool: only m_docSysSkins feeds m_sysSkinDefs.
    bool sys = &store == &m_docSysSkins;
    for (pugi::xml_node n = node.first_child(); n; n = n.next_sibling())
    {
        if (n.type() != pugi::node_element) continue;
        SStringW name = n.attribute(L"name").as_string();
        // A skin without a name could never be found, so it is not copied.
        if (name.IsEmpty()) continue;
        // The copy lives in the store, so the map's node stays valid after the caller's document,
        // such as a src document loaded in LoadUiDef, is freed. An earlier copy under the same
        // name stays in the store but is no longer reached.
        pugi::xml_node copy = store.first_child().append_copy(n);
        (sys ? m_sysSkinDefs : m_skinDefs)[name] = copy;
        // A redefinition replaces every scaled copy made before.
        for (auto it = m_skinCache.begin(); it != m_skinCache.end();)
            it = it->first.first == name ? m_skinCache.erase(it) : std::next(it);
    }
}

static int CALLBACK OnFontFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM lp)
{
    *reinterpret_cast<bool*>(lp) = true;
    // Returning 0 stops the enumeration at the first face found.
    return 0;
}

// Picks the first comma-separated face installed on the system. For "A, B" with only B installed
// the result is "B"; with neither installed it is the trimmed first entry "A".
static SStringW PickInstalledFace(const SStringW& faces)
{
    std::vector<SStringW> list = SplitString(faces, L',');
    if (list.empty()) return SStringW();
    HDC hdc = GetDC(nullptr);
    SStringW found;
    for (SStringW& f : list)
    {
        f.Trim();
        LOGFONTW lf = {};
        lf.lfCharSet = DEFAULT_CHARSET;
        // Face names longer than the LOGFONT field are cut to LF_FACESIZE - 1 characters.
        lstrcpynW(lf.lfFaceName, f, LF_FACESIZE);
        bool any = false;
        EnumFontFamiliesExW(hdc, &lf, OnFontFound, reinterpret_cast<LPARAM>(&any), 0);
        if (any)
        {
            found = f;
            break;
        }
    }
    ReleaseDC(nullptr, hdc);
    return found.IsEmpty() ? list.front() : found;
}

BOOL SUiDef::LoadUiDef(pugi::xml_node xmlUidef, SResProviderMgr& res)
{
    if (!xmlUidef) return FALSE;
    if (pugi::xml_node font = xmlUidef.child(L"font"))
    {
        SStringW face = PickInstalledFace(font.attribute(L"face").as_string());
        // Without a size attribute the default font size is 12dp.
        SStringW size = font.attribute(L"size").as_string(L"12dp");
        m_strDefFont.Format(L"face:%ls,size:%ls", face.c_str(), size.c_str());
    }
    struct Table
    {
        LPCWSTR tag;
        int kind; // a ValueKind, or -1 for skins
    } tables[] = {{L"string", VALUE_STRING}, {L"color", VALUE_COLOR}, {L"dim", VALUE_DIM}, {L"skin", -1}};
    for (const Table& t : tables)
    {
        // Every sibling with the tag is read, so a definition may split one table over several
        // nodes.
        for (pugi::xml_node n = xmlUidef.child(t.tag); n; n = n.next_sibling(t.tag))
        {
            pugi::xml_document doc;
            pugi::xml_node values = n;
            SStringW src = n.attribute(L"src").as_string();
            if (!src.IsEmpty())
            {
                // A src that fails to load skips only that table node.
                if (!res.LoadXml(doc, src)) continue;
                // The loaded document's root element holds the entries, just as the inline node
                // would.
                values = doc.first_child();
            }
            if (t.kind < 0) LoadSkinDefs(values, m_docSkins);
            else LoadValues(values, (ValueKind)t.kind);
        }
    }
    // Only the first style node and the first objattr node are read; their entries are appended
    // after those of earlier loads.
    if (pugi::xml_node style = xmlUidef.child(L"style"))
        for (pugi::xml_node c = style.child(L"class"); c; c = c.next_sibling(L"class"))
            m_docStyles.first_child().append_copy(c);
    if (pugi::xml_node objattr = xmlUidef.child(L"objattr"))
        for (pugi::xml_node c = objattr.first_child(); c; c = c.next_sibling())
            if (c.type() == pugi::node_element) m_docObjAttr.first_child().append_copy(c);
    // Returns TRUE even when some src tables failed to load.
    return TRUE;
}

void SUiDef::LoadSystemSkins(pugi::xml_node xmlSkins)
{
    LoadSkinDefs(xmlSkins, m_docSysSkins);
}

SStringW SUiDef::GetString(const SStringW& name) const
{
    auto it = m_strings.find(name);
    return it == m_strings.end() ? SStringW() : it->second;
}

COLORREF SUiDef::GetColor(const SStringW& name) const
{
    auto it = m_colors.find(name);
    return it == m_colors.end() ? CR_INVALID : it->second;
}

bool SUiDef::GetDim(const SStringW& name, SStringW* pValue) const
{
    auto it = m_dims.find(name);
    // On a miss *pValue is left as it was.
    if (it == m_dims.end()) return false;
    *pValue = it->second;
    return true;
}

pugi::xml_node SUiDef::GetStyle(const SStringW& className) const
{
    if (className.IsEmpty()) return pugi::xml_node();
    // Returns the first class element whose name attribute equals className.
    return m_docStyles.first_child().find_child_by_attribute(L"class", L"name", className);
}

pugi::xml_node SUiDef::GetObjDefAttr(LPCWSTR pszTypeName) const
{
    SObjectInfo info(pszTypeName, OT_WINDOW);
    info.mName.MakeLower();
    // The walk climbs base types until the info becomes invalid; the 64-step limit stops it if the
    // chain never ends.
    for (int guard = 0; info.IsValid() && guard < 64; ++guard)
    {
        for (pugi::xml_node n = m_docObjAttr.first_child().first_child(); n; n = n.next_sibling())
            if (info.mName.CompareNoCase(n.name()) == 0) return n;
        // Without a factory registry only the type's own entry can match.
        if (!m_pFactoryMgr) break;
        info = m_pFactoryMgr->BaseObjectInfo(info);
    }
    return pugi::xml_node();
}

ISkinObj* SUiDef::CreateSkin(pugi::xml_node def)
{
    if (!m_pFactoryMgr) return nullptr;
    // The definition's tag names the skin class.
    IObject* obj = m_pFactoryMgr->CreateObject(SObjectInfo(def.name(), OT_SKIN));
    SSkinObjBase* skin = static_cast<SSkinObjBase*>(obj);
    if (!skin) return nullptr;
    skin->InitFromXml(def);
    return skin;
}

ISkinObj* SUiDef::GetSkin(const SStringW& name, int scale)
{
    if (name.IsEmpty()) return nullptr;
    auto key = std::make_pair(name, scale);
    auto hit = m_skinCache.find(key);
    if (hit != m_skinCache.end()) return hit->second;
    // The skin at scale 100 is made from its definition; other scales are copies of it.
    ISkinObj* base = nullptr;
    // For example, the first GetSkin("btn", 150) builds "btn" at 100 from its definition and
    // caches it, then caches Scale(150); a later call at 100 or 150 is a cache hit.
    auto base100 = m_skinCache.find(std::make_pair(name, 100));
    if (base100 != m_skinCache.end()) base = base100->second;
    else
    {
        pugi::xml_node def;
        auto prog = m_skinDefs.find(name);
        // Program definitions take precedence over system definitions of the same name.
        if (prog != m_skinDefs.end()) def = prog->second;
        else
        {
            auto sys = m_sysSkinDefs.find(name);
            if (sys == m_sysSkinDefs.end()) return nullptr;
            def = sys->second;
        }
        ISkinObj* made = CreateSkin(def);
        if (!made) return nullptr;
        // Attach takes over the creation reference, so the cache owns the skin and callers get a
        // borrowed pointer.
        m_skinCache[std::make_pair(name, 100)].Attach(made);
        base = made;
    }
    if (scale == 100) return base;
    ISkinObj* scaled = base->Scale(scale);
    // When scaling fails, the unscaled skin is returned and nothing is cached under this scale, so
    // the next call tries again.
    if (!scaled) return base;
    m_skinCache[key].Attach(scaled);
    return scaled;
}

void SUiDef::AddSkin(const SStringW& name, ISkinObj* pSkin)
{
    if (!pSkin) return;
    // Every scale of the name is dropped first, so no copy built from the old skin is returned.
    for (auto it = m_skinCache.begin(); it != m_skinCache.end();)
        it = it->first.first == name ? m_skinCache.erase(it) : std::next(it);
    // The definition maps are untouched: if pSkin's scale is not 100, a later request at another
    // scale still builds its base from the definition.
    m_skinCache[std::make_pair(name, pSkin->GetScale())] = pSkin;
}

} // namespace SOUI
