// The SPD page's grids and cells: what each grid paints, and the numeric edit that keeps a field's steps.
#pragma once

#include "gui/pages/spd/spd_page.h"

class PagePainter;

// A grid's value word. The rectangle is the grid's client area, the state its page's.
using SpdGridPainter = void (*)(const GUI_WINDOW& grid, PagePainter& painter, const SPD_PAGE_STATE& state);

// What the field names take at their size, with the gap before the cells.
int32_t SpdFieldNamesWidth(const SPD_PAGE_STATE& state);
void PaintSpdFieldNames(const GUI_WINDOW& grid, PagePainter& painter, const SPD_PAGE_STATE& state);
void PaintSpdColumnTitles(const GUI_WINDOW& grid, PagePainter& painter, const SPD_PAGE_STATE& state);
void PaintSpdReferenceColumns(const GUI_WINDOW& grid, PagePainter& painter, const SPD_PAGE_STATE& state);

// Turns a numeric edit into a cell of the field, which must outlive it.
void MakeSpdCell(GUI_WINDOW* edit, const SPD_FIELD_RECORD& field);

// The nearest of the list's entries, the lower one on a tie.
uint64_t NearestListEntry(std::span<const uint32_t> list, uint64_t value);
