// Keys by where they are on the keyboard (PC scancode set 1), not by what the
// layout prints on them: W walks forward on every layout, as with GLFW.
#include "rwin32.h"

namespace {

// One row of the lookup table: a position-based scancode and the raylib key code reported for it.
struct ScanKey {
    unsigned short scancode;  // 0x100 set: the extended (E0) code
    // A raylib KeyboardKey value, stored as short to keep the table small.
    short key;
};

// Scanned linearly, in order, and the first matching scancode wins. Codes below 0x100 are the
// plain set-1 codes; 0x1xx entries need the extended flag, so left and right Control, Enter and
// keypad Enter, and the arrow and keypad keys come out as different keys.
constexpr ScanKey SCAN_KEYS[] = {
    { 0x001, KEY_ESCAPE }, { 0x002, KEY_ONE }, { 0x003, KEY_TWO }, { 0x004, KEY_THREE }, { 0x005, KEY_FOUR },
    { 0x006, KEY_FIVE }, { 0x007, KEY_SIX }, { 0x008, KEY_SEVEN }, { 0x009, KEY_EIGHT }, { 0x00A, KEY_NINE },
    { 0x00B, KEY_ZERO }, { 0x00C, KEY_MINUS }, { 0x00D, KEY_EQUAL }, { 0x00E, KEY_BACKSPACE }, { 0x00F, KEY_TAB },
    { 0x010, KEY_Q }, { 0x011, KEY_W }, { 0x012, KEY_E }, { 0x013, KEY_R }, { 0x014, KEY_T }, { 0x015, KEY_Y },
    { 0x016, KEY_U }, { 0x017, KEY_I }, { 0x018, KEY_O }, { 0x019, KEY_P }, { 0x01A, KEY_LEFT_BRACKET },
    { 0x01B, KEY_RIGHT_BRACKET }, { 0x01C, KEY_ENTER }, { 0x01D, KEY_LEFT_CONTROL }, { 0x01E, KEY_A },
    { 0x01F, KEY_S }, { 0x020, KEY_D }, { 0x021, KEY_F }, { 0x022, KEY_G }, { 0x023, KEY_H }, { 0x024, KEY_J },
    { 0x025, KEY_K }, { 0x026, KEY_L }, { 0x027, KEY_SEMICOLON }, { 0x028, KEY_APOSTROPHE }, { 0x029, KEY_GRAVE },
    { 0x02A, KEY_LEFT_SHIFT }, { 0x02B, KEY_BACKSLASH }, { 0x02C, KEY_Z }, { 0x02D, KEY_X }, { 0x02E, KEY_C },
    { 0x02F, KEY_V }, { 0x030, KEY_B }, { 0x031, KEY_N }, { 0x032, KEY_M }, { 0x033, KEY_COMMA },
    { 0x034, KEY_PERIOD }, { 0x035, KEY_SLASH }, { 0x036, KEY_RIGHT_SHIFT }, { 0x037, KEY_KP_MULTIPLY },
    { 0x038, KEY_LEFT_ALT }, { 0x039, KEY_SPACE }, { 0x03A, KEY_CAPS_LOCK }, { 0x03B, KEY_F1 }, { 0x03C, KEY_F2 },
    { 0x03D, KEY_F3 }, { 0x03E, KEY_F4 }, { 0x03F, KEY_F5 }, { 0x040, KEY_F6 }, { 0x041, KEY_F7 },
    { 0x042, KEY_F8 }, { 0x043, KEY_F9 }, { 0x044, KEY_F10 }, { 0x045, KEY_PAUSE }, { 0x046, KEY_SCROLL_LOCK },
    { 0x047, KEY_KP_7 }, { 0x048, KEY_KP_8 }, { 0x049, KEY_KP_9 }, { 0x04A, KEY_KP_SUBTRACT }, { 0x04B, KEY_KP_4 },
    { 0x04C, KEY_KP_5 }, { 0x04D, KEY_KP_6 }, { 0x04E, KEY_KP_ADD }, { 0x04F, KEY_KP_1 }, { 0x050, KEY_KP_2 },
    { 0x051, KEY_KP_3 }, { 0x052, KEY_KP_0 }, { 0x053, KEY_KP_DECIMAL }, { 0x057, KEY_F11 }, { 0x058, KEY_F12 },
    { 0x11C, KEY_KP_ENTER }, { 0x11D, KEY_RIGHT_CONTROL }, { 0x135, KEY_KP_DIVIDE }, { 0x137, KEY_PRINT_SCREEN },
    { 0x138, KEY_RIGHT_ALT }, { 0x145, KEY_NUM_LOCK }, { 0x147, KEY_HOME }, { 0x148, KEY_UP }, { 0x149, KEY_PAGE_UP },
    { 0x14B, KEY_LEFT }, { 0x14D, KEY_RIGHT }, { 0x14F, KEY_END }, { 0x150, KEY_DOWN }, { 0x151, KEY_PAGE_DOWN },
    { 0x152, KEY_INSERT }, { 0x153, KEY_DELETE }, { 0x15B, KEY_LEFT_SUPER }, { 0x15C, KEY_RIGHT_SUPER },
    { 0x15D, KEY_KB_MENU },
};

}  // namespace

int Win32KeyFromLParam(LPARAM lParam)
{
    // HIWORD holds the scancode in its low byte and KF_EXTENDED (0x100) above it; the mask drops
    // the repeat, up and Alt flags, so press, repeat and release of one key give the same key.
    // Example: a right Control message carries 0x11D here, left Control 0x01D.
    unsigned scancode = (unsigned)(HIWORD(lParam) & (KF_EXTENDED | 0xff));
    for (const ScanKey &k : SCAN_KEYS)
        if (k.scancode == scancode) return k.key;
    // Scancodes absent from the table, such as 0x054, end here.
    return 0;
}
