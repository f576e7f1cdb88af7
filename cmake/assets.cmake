# Builds the app's resource directory ${PROJECT_BINARY_DIR}/res from assets/:
# every assets/**/*.svg becomes res/<same path>.png (rendered by render-svg at the SVG's own
# size), every other file is copied as it is. One command per file, so only what changed is
# rebuilt; the globs are re-checked at build time so new files are picked up.
set(QUILLORA_ASSETS_DIR ${PROJECT_SOURCE_DIR}/assets)
set(QUILLORA_RES_DIR ${PROJECT_BINARY_DIR}/res)

file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS RELATIVE ${QUILLORA_ASSETS_DIR}
  ${QUILLORA_ASSETS_DIR}/*)

set(asset_outputs)
foreach(rel ${asset_files})
  set(src ${QUILLORA_ASSETS_DIR}/${rel})
  if(rel MATCHES "\\.svg$")
    string(REGEX REPLACE "\\.svg$" ".png" out_rel "${rel}")
    set(out ${QUILLORA_RES_DIR}/${out_rel})
    add_custom_command(OUTPUT ${out}
      COMMAND render-svg ${src} ${out}
      DEPENDS ${src} render-svg
      COMMENT "Rendering ${out_rel}"
      VERBATIM)
  else()
    set(out ${QUILLORA_RES_DIR}/${rel})
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E copy ${src} ${out}
      DEPENDS ${src}
      COMMENT "Copying ${rel}"
      VERBATIM)
  endif()
  list(APPEND asset_outputs ${out})
endforeach()

# The large pictures of the screens a fresh install opens on (start-up, welcome, login), shipped
# decoded as picture-store entries in res/pictures: the first start maps them as a later start
# does instead of decoding them.
set(shipped_pictures new-images/qv-cover.png new-images/washAndFoldText.png)
set(shipped_inputs)
foreach(rel ${shipped_pictures})
  list(APPEND shipped_inputs ${QUILLORA_RES_DIR}/${rel})
endforeach()
set(shipped_stamp ${QUILLORA_RES_DIR}/pictures/.shipped)
add_custom_command(OUTPUT ${shipped_stamp}
  COMMAND ship-pictures ${QUILLORA_RES_DIR}/pictures ${shipped_inputs}
  COMMAND ${CMAKE_COMMAND} -E touch ${shipped_stamp}
  DEPENDS ${shipped_inputs} ship-pictures
  COMMENT "Shipping the first screens' pictures decoded"
  VERBATIM)
list(APPEND asset_outputs ${shipped_stamp})

add_custom_target(quillora_assets ALL DEPENDS ${asset_outputs})
