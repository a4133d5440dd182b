# Window files of the settings: what the subsystems see of the main window.
target_sources(vexmo_gui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/MainWindowIds.h
    ${CMAKE_CURRENT_LIST_DIR}/MainWindowLink.h)
