# The intro videos: one per orientation and language, a few seconds each,
# rendered by the same storyboard tool into Intro/Videos/<Orientation>/res-<lang>/.
set(intro_stamps "")
foreach(orientation landscape portrait)
  set(board ${DENTIST_ASSET_DIR}/video/intro_${orientation}.json)
  set(stamp ${DENTIST_GENERATED_DIR}/.intro-${orientation}.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:render_storyboards> --storyboards ${board}
            --art ${DENTIST_ASSET_DIR} --out ${DENTIST_GENERATED_DIR}/Intro/Videos
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS render_storyboards ${board} ${video_art}
    COMMENT "Rendering the ${orientation} intro videos"
    USES_TERMINAL
    VERBATIM)
  list(APPEND intro_stamps ${stamp})
endforeach()
add_custom_target(intro_video_assets DEPENDS ${intro_stamps})
add_dependencies(assets intro_video_assets)
