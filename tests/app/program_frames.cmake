# The program's own frames, key after key: the byte benchmark and the byte budget test share
# them, so they are built whenever either is.
add_library(hueforge_program_frames STATIC ${CMAKE_CURRENT_LIST_DIR}/program_frames.cpp)
hueforge_options(hueforge_program_frames)
target_include_directories(hueforge_program_frames PUBLIC ${CMAKE_CURRENT_LIST_DIR}
  PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(hueforge_program_frames PUBLIC hueforge_app)
