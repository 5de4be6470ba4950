#pragma once
// The style tree's 21 node pictures as an image list (the caller owns it).
class wxImageList;

wxImageList* make_style_tree_images();
