// A window icon from RGBA pixels: a 32-bit top-down colour bitmap carries the
// alpha; the mask bitmap is needed by the call but unused for such icons.
#include "rwin32.h"

HICON Win32CreateIcon(const unsigned char *rgba, int width, int height)
{
    BITMAPV5HEADER header = {};
    header.bV5Size = sizeof(header);
    header.bV5Width = width;
    header.bV5Height = -height;  // rows from the top
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00ff0000;
    header.bV5GreenMask = 0x0000ff00;
    header.bV5BlueMask = 0x000000ff;
    header.bV5AlphaMask = 0xff000000;

    unsigned char *bgra = nullptr;
    HDC dc = GetDC(nullptr);
    HBITMAP color = CreateDIBSection(dc, (BITMAPINFO *)&header, DIB_RGB_COLORS, (void **)&bgra, nullptr, 0);
    ReleaseDC(nullptr, dc);
    HBITMAP mask = CreateBitmap(width, height, 1, 1, nullptr);
    HICON icon = nullptr;
    if (color && mask) {
        for (int i = 0; i < width * height; i++) {
            bgra[4 * i + 0] = rgba[4 * i + 2];
            bgra[4 * i + 1] = rgba[4 * i + 1];
            bgra[4 * i + 2] = rgba[4 * i + 0];
            bgra[4 * i + 3] = rgba[4 * i + 3];
        }
        ICONINFO info = {};
        info.fIcon = TRUE;
        info.hbmMask = mask;
        info.hbmColor = color;
        icon = CreateIconIndirect(&info);
    }
    if (color) DeleteObject(color);
    if (mask) DeleteObject(mask);
    return icon;
}
