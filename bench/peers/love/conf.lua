function love.conf(t)
  t.window.width = 768
  t.window.height = 1024
  t.window.vsync = 0
  t.modules.audio = false
  t.modules.sound = false
end
