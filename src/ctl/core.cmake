# vexmoctl's command line, Qt-free: in the core so that the fuzz targets reach it.
target_sources(vexmo_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/CtlArguments.cpp)
