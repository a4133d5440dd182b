target_sources(vexmo_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Text.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UserText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CStdioFileEx.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LanguageTable.cpp)
