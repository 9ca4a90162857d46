/*
 * Defines three constant tables: control names with their ids, the same names alone in the same
 * order, and the program's resource names. "_name_start" sorts first because the underscore comes
 * before every lowercase letter in code-unit order.
 */
#include "NamedIdTable.h"

// Ids count up from 65536 in the order in which the names first appear in the layouts
// XML_MAINWND, XML_MSGBOX and XML_TOOLTIP; "_name_start" marks the beginning.
const SOUI::SNamedIdEntry g_namedIdTable[kNamedIdCount] = {
    {L"_name_start", 65535},
    {L"btnSwitch", 65547},
    {L"btn_close", 65541},
    {L"btn_menu", 65539},
    {L"btn_min", 65540},
    {L"btn_upgrade", 65544},
    {L"button1st", 65548},
    {L"button2nd", 65549},
    {L"button3rd", 65550},
    {L"contentWnd", 65536},
    {L"dev_connect_state", 65538},
    {L"dev_version_text", 65542},
    {L"msgtext", 65546},
    {L"msgtitle", 65545},
    {L"txt_caption", 65537},
    {L"txt_tip", 65551},
    {L"upgrade_progress", 65543},
};

// Each entry points at the name of the table entry with the same index, so both arrays keep the
// same sorted order. A name added to the table needs its pointer added here and kNamedIdCount
// raised.
const wchar_t* const g_namedIdNames[kNamedIdCount] = {
    g_namedIdTable[0].strName,  g_namedIdTable[1].strName,  g_namedIdTable[2].strName,  g_namedIdTable[3].strName,
    g_namedIdTable[4].strName,  g_namedIdTable[5].strName,  g_namedIdTable[6].strName,  g_namedIdTable[7].strName,
    g_namedIdTable[8].strName,  g_namedIdTable[9].strName,  g_namedIdTable[10].strName, g_namedIdTable[11].strName,
    g_namedIdTable[12].strName, g_namedIdTable[13].strName, g_namedIdTable[14].strName, g_namedIdTable[15].strName,
    g_namedIdTable[16].strName,
};

// Grouped by type: the init definition, the three layouts, the values, images, icons, translators
// and the menu. kUiResourceCount has to match the number of entries.
const wchar_t* const g_uiResourceNames[kUiResourceCount] = {
    L"UIDEF:XML_INIT",
    L"LAYOUT:XML_MAINWND", L"LAYOUT:XML_MSGBOX", L"LAYOUT:XML_TOOLTIP",
    L"values:string", L"values:color", L"values:skin",
    L"IMG:image_shadow_png", L"IMG:image_null", L"IMG:image_tip_bk",
    L"ICON:KEVO_ICON_LOGO", L"ICON:VARNHOLD_ICON_LOGO",
    L"translator:cn", L"translator:en",
    L"SMENU:menu_main",
};
