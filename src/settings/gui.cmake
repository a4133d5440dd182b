# Window files of the settings: what the subsystems see of the main window, and the profile menu
# with its submenu, name dialogs and controller.
target_sources(vexmo_gui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/MainWindowIds.h
    ${CMAKE_CURRENT_LIST_DIR}/MainWindowLink.h
    ${CMAKE_CURRENT_LIST_DIR}/ProfileMenuHost.h
    ${CMAKE_CURRENT_LIST_DIR}/CComboProfilePopup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CProfileRKeyPopup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CProfileNameDlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CAddProfileDlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CEditProfileDlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProfileMenuController.cpp)
