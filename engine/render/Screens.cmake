# The screens: what the widget layer, the first-person overlay and the pointer do, as plain data the
# headless tests check (longshot_screens), and their painter in the window library (UiRenderer).
add_library(longshot_screens STATIC
  ${CMAKE_CURRENT_LIST_DIR}/FpsOverlay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PointerClicks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScreenItems.cpp
)
target_include_directories(longshot_screens PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(longshot_screens PUBLIC longshot_render_view longshot_ui longshot_ads longshot_purchases longshot_effects longshot_fpskit longshot_core)

target_sources(longshot_window PRIVATE ${CMAKE_CURRENT_LIST_DIR}/UiRenderer.cpp)
target_link_libraries(longshot_window PUBLIC longshot_screens)
