target_sources(vexmo_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ProfileRecord.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SettingsStore.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProfileFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ConfigModel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProfileList.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProfileName.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SetAside.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FileProblems.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FileState.h
    ${CMAKE_CURRENT_LIST_DIR}/ProfileActions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProfileImportRules.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AppPaths.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LanguageFiles.cpp)
