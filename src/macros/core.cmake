target_sources(vexmo_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/MacroRecord.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MacroLibrary.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MacroLibraryFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MacroLibraryStore.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MacroDeviceForm.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MacroActionText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MacroExchange.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CurrentMacroLocation.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MacroRecorder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MacroEditing.cpp)
