# Window files of the macros: they use the toolkit.
target_sources(vexmo_gui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/MacroActionRows.h)
