#pragma once
// What the daily tasks and the achievements share: their records (title, type, target and reward, the
// same five fields in both documents) and the grid their rows are laid out in.

#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/content/ContentDocument.hpp"
#include "engine/core/Application.hpp"

namespace game {

struct TaskRecord {
    std::string title, task_type, reward_type;
    int task_target = 0, reward_value = 0;
};

// The records below `container`, one per child element, fields matched by name (others ignored, a
// missing one left empty or 0). A record whose number is not a whole number from 0 to 1000000 is logged
// (with its place in the document) and left out, so an odd document shows fewer rows instead of wrong
// ones.
std::vector<TaskRecord> readTaskRecords(const pugi::xml_node& container, const eng::ContentDocument& document);

// Lays out `count` rows under `list` (a widget of fixed size), `columnCount` to a grid row, filled
// row by row from the top left: a cell is list width / columns wide and keeps the row template's
// proportions. The list grows or shrinks in height to the rows it holds, about its centre. `makeRow`
// makes row i under the list; the grid then places it in its cell.
template <class MakeRow>
void layOutGrid(eng::GameObject& list, const eng::GameObject& rowTemplate, int columnCount, int count, MakeRow makeRow);

// The placement of one cell, for layOutGrid.
void placeInCell(eng::GameObject& row, eng::Vec2 cellSize, int column, int gridRow);
eng::Vec2 gridCellSize(const eng::GameObject& list, const eng::GameObject& rowTemplate, int columnCount);
void fitListHeight(eng::GameObject& list, float height);

template <class MakeRow>
void layOutGrid(eng::GameObject& list, const eng::GameObject& rowTemplate, int columnCount, int count, MakeRow makeRow) {
    if (columnCount < 1) columnCount = 1;
    const eng::Vec2 cell = gridCellSize(list, rowTemplate, columnCount);
    const int gridRows = (count + columnCount - 1) / columnCount;
    fitListHeight(list, float(gridRows) * cell.y);
    for (int i = 0; i < count; ++i) {
        if (eng::GameObject* row = makeRow(i)) placeInCell(*row, cell, i % columnCount, i / columnCount);
    }
}

}  // namespace game
