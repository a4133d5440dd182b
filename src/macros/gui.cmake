# Window files of the macros: they use the toolkit.
target_sources(vexmo_gui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/MacroActionRows.h
    ${CMAKE_CURRENT_LIST_DIR}/MacroWindowLink.h
    ${CMAKE_CURRENT_LIST_DIR}/MacroTreeRows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CMacroListPopup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CComboActionInsertPopup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CMacroEditDlgBase.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CActionKeyModifyDlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CActionTimeModifyDlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CMacroKeyOrFolderNameDlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CMacroKeyRenameDlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CMacroManagerDlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CMacroSelectDlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CMacroSelectDlg.h
    ${CMAKE_CURRENT_LIST_DIR}/MacroManagerLauncher.cpp)
