/*
 * Turns the picture ids of the style tree into one image list, whose indexes follow the order of
 * style_tree_pictures. Each picture is brought to one size and given an alpha channel from the
 * letter mask or the key colour.
 */
#include "gui/styleeditor/style_tree_pictures.h"

#include "gui/base/CResourceManager.h"
#include "core/styleeditor/style_editor_layouts.h"

#include <wx/imaglist.h>

namespace {

wxImage cached_image(unsigned id) {
    wxBitmap* bitmap = g_resource_manager.get_bitmap(id);
    if (!bitmap) return {};
    wxImage image = bitmap->IsOk() ? bitmap->ConvertToImage() : wxImage();
    // The pixels are already converted, so the bitmap can go back to the manager.
    g_resource_manager.release_bitmap(bitmap);
    return image;
}

// The letter pictures draw where their shared mask is black; the others are keyed.
wxBitmap masked_picture(unsigned id, const wxImage* letter_mask) {
    const int size = STYLE_TREE_PICTURE_SIZE;
    wxImage image = cached_image(id);
    // A missing picture still fills its place; otherwise the later ones would move down an index.
    if (!image.IsOk()) return wxBitmap(size, size);
    if (image.GetWidth() != size || image.GetHeight() != size) image.Rescale(size, size);
    image.InitAlpha();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            bool shown;
            // A mask value of 0 shows the pixel, 200 hides it.
            if (letter_mask)
                shown = letter_mask->GetRed(x, y) < 128;
            else
                shown = !(image.GetRed(x, y) == STYLE_TREE_KEY_RGB[0] && image.GetGreen(x, y) == STYLE_TREE_KEY_RGB[1] &&
                          image.GetBlue(x, y) == STYLE_TREE_KEY_RGB[2]);
            image.SetAlpha(x, y, shown ? 255 : 0);
        }
    return wxBitmap(image);
}

}  // namespace

wxImageList* make_style_tree_images() {
    const int size = STYLE_TREE_PICTURE_SIZE;
    auto* images = new wxImageList(size, size, true, static_cast<int>(std::size(style_tree_pictures)));
    wxImage mask = cached_image(STYLE_TREE_LETTER_MASK);
    if (mask.IsOk()) {
        if (mask.GetWidth() != size || mask.GetHeight() != size) mask.Rescale(size, size);
    }
    for (std::size_t i = 0; i < std::size(style_tree_pictures); ++i) {
        // Without a usable mask, pictures 1 to 6 fall back to the key colour.
        const bool letter = i >= 1 && i <= 6 && mask.IsOk();
        images->Add(masked_picture(style_tree_pictures[i], letter ? &mask : nullptr));
    }
    return images;
}
