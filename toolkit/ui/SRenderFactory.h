#pragma once
// The render and image-decoder factories the application object is built with. Drawing is
// GDI+ over 32-bit premultiplied bitmaps and images are decoded by GDI+, so both are tokens the
// application hands to SApplication; they carry no choice of their own.
#include "IObjRef.h"

namespace SOUI {

class SImgDecoderFactory_GDIP : public TObjRefImpl<IObjRef>
{
public:
    static const wchar_t* Name() { return L"imgdecoder-gdip"; }
};

class SRenderFactory_GDIP : public TObjRefImpl<IObjRef>
{
public:
    void SetImgDecoderFactory(SImgDecoderFactory_GDIP* pFactory) { m_pDecoder = pFactory; }
    SImgDecoderFactory_GDIP* GetImgDecoderFactory() const { return m_pDecoder; }

private:
    SAutoRefPtr<SImgDecoderFactory_GDIP> m_pDecoder;
};

} // namespace SOUI
