/*
 * Keeps the program's icons as rows of text, one character per pixel, and the palette those
 * characters index. find_icon gives an icon with its images; a reader then walks an image's rows,
 * turns each character into an index with icon_pixel_index, and looks the colour up in
 * icon_palette. Everything handed out points at constant data that lasts for the whole run.
 */
#include "resources/icons.h"

#include "resources/ids.h"

namespace {

// The order is part of the image data: moving an entry recolours every picture. 'c' is index 12,
// {0, 0, 255}, and 'f' is index 15, white. An entry left out at the end would silently become
// black, since the array size is fixed at 16.
constexpr PaletteColor kPalette[16] = {
    {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128}, {128, 0, 128},
    {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0}, {255, 255, 0},
    {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};

// A population grid of four framed cells: the program's own picture of itself.
constexpr const char* kGrid32[] = {
    "00000000000000000000000000000000", "0cccccccccccccccccccccccccccccc0",
    "0cfffffffffffffccfffffffffffffc0", "0cfffffffffffffcc2fffff2fffff2c0",
    "0cff44444444fffcc2fffff2fffff2c0", "0cfffffffff4fffccf2fff2f2fff2fc0",
    "0cffff4444f4fffccf2fff2f2fff2fc0", "0cffff4ff4f4fffccf2fff2f2fff2fc0",
    "0cffff4f44f4fffccff2ff2ff2ff2fc0", "0cffff4ffff4fffccff2f2fff2f2ffc0",
    "0cffff444444fffccff2f2fff2f2ffc0", "0cfffffffffffffccff2f2fff2f2ffc0",
    "0cfffffffffffffccfff2fffff2fffc0", "0cfffffffffffffccfff2fffff2fffc0",
    "0cfffffffffffffccfffffffffffffc0", "0cccccccccccccccccccccccccccccc0",
    "0999999999999999ccccccccccccccc0", "09fffffffffffff9cfffffffffffffc0",
    "09fffffffffffff9cfffffffffffffc0", "09fffdfffffdfff9cfffffffffffffc0",
    "09fffdddffddfff9cfffffffffffffc0", "09ffffdfdddffff9cfffffffffffffc0",
    "09ffffddfddffff9cfffffffffffffc0", "09ffffdfffddfff9cfffffff99ffffc0",
    "09ffddfdffdfdff9cfffff99ff9fffc0", "09fdddddddddddf9cffff9ffff9fffc0",
    "09fffffdfdfffff9cfffff9fff9fffc0", "09fffffdfdfffff9cfffff9fff9fffc0",
    "09ffffffdffffff9cffffff999ffffc0", "09ffffffdffffff9cfffffffffffffc0",
    "0999999999999999ccccccccccccccc0", "00000000000000000000000000000000",
};
// A separate drawing, not kGrid32 scaled: the frames are one pixel wide in both, which halving
// could not keep. A change to one has to be redrawn in the other.
constexpr const char* kGrid16[] = {
    "0000000000000000", "0cccccccccccccc0", "0c4444fccfffffc0", "0cf444fcc2f2f2c0",
    "0cf444fccf2222c0", "0cf444fccf2f2fc0", "0cfffffccfffffc0", "0cccccccccccccc0",
    "09999999ccccccc0", "09fffff9cfff9fc0", "09fffff9cf9999c0", "09fdddf9cf9ff9c0",
    "09fdddf9cff99fc0", "09ffdff9cfffffc0", "09999999ccccccc0", "0000000000000000",
};

// A turtle's spiral, shown in the About box.
constexpr const char* kSpiral32[] = {
    "88888888888888888888888888888888", "8ffffffffffffffffffffffffffffff8",
    "8fffffffffffffc9fffffffffffffff8", "8fffffffffffccff999ffffffffffff8",
    "8fffffffffccfffffff99ffffffffff8", "8ffffffffcff9ccffffff999fffffff8",
    "8ffffffccff9fffccccfffff99fff9f8", "8ffffccfff9ffffffffcccfffcfff9f8",
    "8fffcfff99ffccccccccffcfffcff9f8", "8fffcff9fffcffffffff9fcfffcff9f8",
    "8ffcff9fffcffffffffff9fcfffcff98", "8ffcfcfffcfffff99ffff9ffcffcff98",
    "8ffcfcfffcffc99ffccfff9ffcfcff98", "8ffcfcffcffcfffffffcfff9fcffcf98",
    "8fcffcf9fffcff9cccfcfffcffcfcf98", "8fcffcf9ffcff9fff9fcfffcff9ffc98",
    "8fcffcff9fcffcffcffcfffcf9fffcf9", "8fcffcff9ffcffcffffcffcff9ffcff9",
    "8cfffcff9ffcffccff9fffcff9ffcff9", "8cfffcff9fffcfffc9ffffcf9ffcfff9",
    "89fffcfff9ff99ffffffccff9ffcffc8", "8f9ffcfffcffff99ffccfff9ffcfffc8",
    "8ff9ffcfffccffff9cffffc9fcfffcf8", "8fff9ffcffffcffffffcccfffcffcff8",
    "8ffff9ffcffffccffccfffffcffcfff8", "8fffff9ffccffffccfffffffcffcfff8",
    "8fffff9ffffcfffffffff99cffcffff8", "8ffffff9ffffcfff99999ffffcfffff8",
    "8fffffff9ffff999ffffffffcffffff8", "8ffffffff9ffffffffffffffcffffff8",
    "8fffffffffccccccccccccccfffffff8", "88888888888888888888888888888888",
};
// Drawn separately from kSpiral32 too. The curve runs over the '8' border in places, as the c's in
// the last row show.
constexpr const char* kSpiral16[] = {
    "8888888888888888", "8ffffffc9ffffff8", "8ffffcccc999fff8", "8ffcc9fffccc99f9",
    "8fcf9fccccfcfcf9", "8fcf9cff9f9fccf9", "8fccfcc9fc9fcfc9", "8cfc9cf9cfc9fcc8",
    "8cfc9ccf9fccf9c8", "8cfc9fccc9fc9fc8", "89fc9f9fffcc9cf8", "8f9ccff9ccf9fcfc",
    "8ff9cccffccfcfc8", "8ff9fcfcc999ccf8", "8fff9f999fffcff8", "88888ccccccc8888",
};

// The size is typed by hand because rows is a bare pointer that carries no length. It must match
// both the number of strings and the characters in each; a larger number would send a reader past
// the end of the array.
constexpr IconImage kGridImages[] = {{32, kGrid32}, {16, kGrid16}};
// The small icon has only the 16-pixel image, the same one that kGridImages lists second.
constexpr IconImage kGridSmall[] = {{16, kGrid16}};
constexpr IconImage kSpiralImages[] = {{32, kSpiral32}, {16, kSpiral16}};

constexpr IconResource kIcons[] = {
    {res::kIconLarge, kGridImages},
    {res::kIconSmall, kGridSmall},
    {res::kIconAbout, kSpiralImages},
};

} // namespace

// Ids need to be unique only among icons: 109 finds kIconLarge here and is also kMainMenu.
const IconResource* find_icon(int id) {
    for (const IconResource& icon : kIcons) {
        if (icon.id == id) {
            return &icon;
        }
    }
    return nullptr;
}

// The fixed extent of 16 makes the compiler reject a palette array of another length.
std::span<const PaletteColor, 16> icon_palette() {
    return kPalette;
}

// 'c' gives 'c' - 'a' + 10 = 12. Anything but 0-9 and lower-case a-f gives -1, so a capital 'C'
// counts as transparent just like '.'. Test for -1 before indexing the palette.
int icon_pixel_index(char pixel) {
    if (pixel >= '0' && pixel <= '9') {
        return pixel - '0';
    }
    if (pixel >= 'a' && pixel <= 'f') {
        return pixel - 'a' + 10;
    }
    return -1;
}
