-- N sprites tweening position, scale and opacity forever with a hand-written tween loop (six
-- half-second steps: move, scale, fade and back), drawn each frame. Prints the update cost and
-- the whole frame's cost per sprite. Run: love <this folder> N FRAMES
local sprites, frames, warmup = 1000, 600, 20
local image
local nodes = {}
local frame, updateTime, frameStart, started = 0, 0, 0, 0

local steps = {
  {"x", 10}, {"scale", 0.2}, {"alpha", -0.5}, {"x", -10}, {"scale", -0.2}, {"alpha", 0.5},
}
local stepTime = 0.5

function love.load(args)
  sprites = tonumber(args[1]) or sprites
  frames = tonumber(args[2]) or frames
  local data = love.image.newImageData(64, 64)
  data:mapPixel(function() return 1, 0.6, 0.2, 1 end)
  image = love.graphics.newImage(data)
  for i = 0, sprites - 1 do
    nodes[#nodes + 1] = {x = i % 768, y = i % 1024, scale = 1, alpha = 1, step = 1, t = 0, from = i % 768}
  end
end

function love.update(dt)
  dt = 1 / 60
  local t0 = love.timer.getTime()
  for i = 1, #nodes do
    local n = nodes[i]
    n.t = n.t + dt
    while n.t >= stepTime do
      -- the step ends exactly on its value; the next starts from there
      local s = steps[n.step]
      n[s[1]] = n.from + s[2]
      n.t = n.t - stepTime
      n.step = n.step % #steps + 1
      n.from = n[steps[n.step][1]]
    end
    local s = steps[n.step]
    n[s[1]] = n.from + s[2] * (n.t / stepTime)
  end
  local spent = love.timer.getTime() - t0
  frame = frame + 1
  if frame == warmup then
    updateTime, started = 0, love.timer.getTime()
  elseif frame > warmup then
    updateTime = updateTime + spent
  end
  if frame == warmup + frames then
    local whole = love.timer.getTime() - started
    print(string.format("love sprites=%d frames=%d ns_per_node=%.1f frame_ns_per_node=%.1f", sprites, frames,
      updateTime * 1e9 / frames / sprites, whole * 1e9 / frames / sprites))
    love.event.quit()
  end
end

function love.draw()
  for i = 1, #nodes do
    local n = nodes[i]
    love.graphics.setColor(1, 1, 1, n.alpha)
    love.graphics.draw(image, n.x, n.y, 0, n.scale, n.scale, 32, 32)
  end
end
