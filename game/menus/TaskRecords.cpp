/*
 * Turns the task entries of a content document into records and does the arithmetic for the grid
 * their rows are shown in. Reading and layout share no state. For a layout, layOutGrid asks for
 * the cell size first, sets the list's height from it, then places each row it gets from its
 * caller.
 */
#include "game/menus/TaskRecords.hpp"

#include "engine/content/ContentNumbers.hpp"
#include "engine/ui/Widgets.hpp"

namespace game {

namespace {
// Goals and rewards of the meta-game documents (docs/meta-game.md): a negative reward would take money
// at the claim, and larger numbers than these are no goal a player reaches.
constexpr std::int32_t kMostTaskTarget = 1'000'000;
constexpr std::int32_t kMostTaskReward = 1'000'000;
}  // namespace

std::vector<TaskRecord> readTaskRecords(const pugi::xml_node& container, const eng::ContentDocument& document) {
    std::vector<TaskRecord> records;
    for (const pugi::xml_node& element : container.children()) {
        // In pugixml comments and text can be child nodes too; without this check each would
        // become an empty record, since missing fields read as empty or 0.
        if (element.type() != pugi::node_element) continue;
        TaskRecord record;
        const auto target = eng::parseContentIntIn(element.child("task_target"), document, 0, 0, kMostTaskTarget);
        const auto value = eng::parseContentIntIn(element.child("reward_value"), document, 0, 0, kMostTaskReward);
        if (!target || !value) continue;
        record.title = eng::innerText(element.child("title"));
        record.task_type = eng::innerText(element.child("task_type"));
        record.reward_type = eng::innerText(element.child("reward_type"));
        record.task_target = *target;
        record.reward_value = *value;
        records.push_back(std::move(record));
    }
    return records;
}

eng::Vec2 gridCellSize(const eng::GameObject& list, const eng::GameObject& rowTemplate, int columnCount) {
    const auto* area = list.getComponent<eng::ui::RectTransform>();
    const auto* shape = rowTemplate.getComponent<eng::ui::RectTransform>();
    // A list 600 wide in 2 columns with a 400 by 100 template gives cells of 300 by 75. The column
    // count must be at least 1, which layOutGrid sees to; a template without width gives height 0
    // instead of a division by zero.
    const float width = area ? area->sizeDelta.x / float(columnCount) : 0.f;
    const float height = shape && shape->sizeDelta.x > 0 ? width * shape->sizeDelta.y / shape->sizeDelta.x : 0.f;
    return {width, height};
}

void fitListHeight(eng::GameObject& list, float height) {
    if (auto* area = list.getComponent<eng::ui::RectTransform>()) area->sizeDelta.y = height;
}

// Rows hang from the list's top-left corner.
void placeInCell(eng::GameObject& row, eng::Vec2 cellSize, int column, int gridRow) {
    auto* rect = row.getComponent<eng::ui::RectTransform>();
    if (!rect) rect = &row.addComponent<eng::ui::RectTransform>();
    // With 2 columns and cells of 300 by 75, row 3 has column 1 and grid row 1, so its offset is
    // 300, 75.
    rect->setAnchored({0, 0}, {cellSize.x * float(column), cellSize.y * float(gridRow)}, cellSize);
    row.transform().setLocalScale({1, 1, 1});
}

}  // namespace game
