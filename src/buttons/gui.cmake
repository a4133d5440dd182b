# Window files of button assignment: the button menu and its submenus, the shortcut and fire-key
# dialogs, and the main window's handler of their messages.
target_sources(vexmo_gui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/AssignmentHost.h
    ${CMAKE_CURRENT_LIST_DIR}/AssignmentMessages.h
    ${CMAKE_CURRENT_LIST_DIR}/ButtonAssignmentController.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ButtonAssignmentController.h
    ${CMAKE_CURRENT_LIST_DIR}/CComboPopup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CComboPopup.h
    ${CMAKE_CURRENT_LIST_DIR}/CFireKeyDlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CFireKeyDlg.h
    ${CMAKE_CURRENT_LIST_DIR}/CShortcutDlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CShortcutDlg.h
    ${CMAKE_CURRENT_LIST_DIR}/CSubmenuPopup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CSubmenuPopup.h)
