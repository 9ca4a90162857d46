# The control library's two tooltip windows: the shared value tooltip (SSimpleToolTip) and the
# tip window (CTipWnd).
add_library(tip_windows STATIC
  ${CMAKE_CURRENT_LIST_DIR}/SSimpleToolTip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TipWnd.cpp
)
target_include_directories(tip_windows PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(tip_windows PUBLIC soui_ui)
