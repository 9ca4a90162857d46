#pragma once
// The program's user-interface definition: named strings, colours and sizes, skins (by name, at a
// scale), styles ("class" attribute sets), default attributes per control type, the default
// font, and the toolkit's own system skins.
#include "IObject.h"
#include "IObjRef.h"
#include "SString.h"

#include <pugixml.hpp>

#include <map>
#include <utility>

namespace SOUI {

class SResProviderMgr;
class SObjectFactoryMgr;
class SSkinObjBase;
typedef SSkinObjBase ISkinObj;

class SUiDef
{
public:
    static SUiDef& Instance();

    // Reads a "UIDEF" node: font, string/color/dim/skin tables (from the resources their "src"
    // names, or inline; a "dim" entry's value is a size such as "200dp"), style and objattr.
    // False when the node is empty.
    BOOL LoadUiDef(pugi::xml_node xmlUidef, SResProviderMgr& res);
    // Adds the skin definitions of a "skin" node to the system pool (searched after the
    // program's).
    void LoadSystemSkins(pugi::xml_node xmlSkins);
    // The factory registry that creates skins (kind 2) and finds base types.
    void SetFactoryMgr(SObjectFactoryMgr* pMgr) { m_pFactoryMgr = pMgr; }
    SObjectFactoryMgr* GetFactoryMgr() const { return m_pFactoryMgr; }
    void Clear();

    SStringW GetString(const SStringW& name) const;          // empty when unknown
    COLORREF GetColor(const SStringW& name) const;           // 0x00FFFFFF when unknown
    // The text of a named size; false when the table lacks the name.
    bool GetDim(const SStringW& name, SStringW* pValue) const;
    void SetString(const SStringW& name, const SStringW& value) { m_strings[name] = value; }
    void SetColor(const SStringW& name, COLORREF cr) { m_colors[name] = cr; }

    // Attributes of the style class, or an empty node.
    pugi::xml_node GetStyle(const SStringW& className) const;
    // Default attributes of a control type: its own objattr entry, else the nearest base type's
    // (following the registered factories); an empty node when none.
    pugi::xml_node GetObjDefAttr(LPCWSTR pszTypeName) const;

    // The default font description ("face:...,size:14dp") and the face to use.
    const SStringW& GetDefaultFontDesc() const { return m_strDefFont; }
    void SetDefaultFontDesc(const SStringW& desc) { m_strDefFont = desc; }

    // A skin by name at a scale; the pool keeps it (no reference for the caller). Null when no
    // skin of that name is defined.
    ISkinObj* GetSkin(const SStringW& name, int scale);
    // Adds a skin object to the program pool under its name (a reference is kept).
    void AddSkin(const SStringW& name, ISkinObj* pSkin);

private:
    SUiDef();
    enum ValueKind
    {
        VALUE_STRING,
        VALUE_COLOR,
        VALUE_DIM,
    };
    void LoadValues(pugi::xml_node node, ValueKind kind);
    void LoadSkinDefs(pugi::xml_node node, pugi::xml_document& store);
    ISkinObj* CreateSkin(pugi::xml_node def);

    SObjectFactoryMgr* m_pFactoryMgr;
    std::map<SStringW, SStringW> m_strings;
    std::map<SStringW, COLORREF> m_colors;
    std::map<SStringW, SStringW> m_dims;
    pugi::xml_document m_docStyles;
    pugi::xml_document m_docObjAttr;
    pugi::xml_document m_docSkins;
    pugi::xml_document m_docSysSkins;
    std::map<SStringW, pugi::xml_node> m_skinDefs; // program skins, then system skins
    std::map<SStringW, pugi::xml_node> m_sysSkinDefs;
    std::map<std::pair<SStringW, int>, SAutoRefPtr<ISkinObj>> m_skinCache;
    SStringW m_strDefFont;
};

} // namespace SOUI
