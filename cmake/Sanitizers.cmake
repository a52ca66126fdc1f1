# velmora_sanitize(target): adds the sanitizer flags chosen by VELMORA_SANITIZE.
function(velmora_sanitize target)
  if(VELMORA_SANITIZE STREQUAL "address")
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    # JUCE 7.0.5's GIF reader indexes its buffer at -2 on its first refill (a
    # read inside its own object), and X11 decodes the dragging-hand cursor
    # with it. JUCE's graphics module goes without the bounds check; every
    # other check, and all of our own code, keeps it.
    set_source_files_properties(${JUCE_MODULES_DIR}/juce_graphics/juce_graphics.cpp
      TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS -fno-sanitize=bounds)
  elseif(VELMORA_SANITIZE STREQUAL "thread")
    target_compile_options(${target} PRIVATE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=thread)
  elseif(NOT VELMORA_SANITIZE STREQUAL "")
    message(FATAL_ERROR "VELMORA_SANITIZE must be empty, address or thread")
  endif()
endfunction()
