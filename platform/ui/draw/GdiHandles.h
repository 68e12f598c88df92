#pragma once
// Handles of drawing objects, image lists, menus and accelerator tables. Like window handles they
// are numbers dressed as pointers, never dereferenced: each names an entry of the model's table
// (index and generation), so a handle kept after its object is gone reads as "no object" instead of
// reaching freed memory or a newer object.

struct HDC__;
struct HFONT__;
struct HBRUSH__;
struct HPEN__;
struct HBITMAP__;
struct HICON__;
struct HRGN__;
struct HMENU__;
struct HACCEL__;
struct HGDIOBJ__;
struct HTHEME__;
struct HMONITOR__;
struct HIMAGELIST__;

using HDC = HDC__*;
using HFONT = HFONT__*;
using HBRUSH = HBRUSH__*;
using HPEN = HPEN__*;
using HBITMAP = HBITMAP__*;
using HICON = HICON__*;
using HCURSOR = HICON__*;
using HRGN = HRGN__*;
using HMENU = HMENU__*;
using HACCEL = HACCEL__*;
using HGDIOBJ = HGDIOBJ__*;
using HTHEME = HTHEME__*;
using HMONITOR = HMONITOR__*;
using HIMAGELIST = HIMAGELIST__*;
